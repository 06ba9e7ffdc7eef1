#pragma once
#include "readers/scratch.h"
#include "shell/notice.h"

// What one command of the main menu leaves for the next, handed to each of
// them: the scratch tables, which keep what UPDATE, RELOAD, SORT and PICK
// put there until the next of them, and the message for the main menu's
// next screen.
struct session {
    scratch work;
    notice told;
};
