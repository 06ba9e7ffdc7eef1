#pragma once
#include "readers/scratch.h"
#include "shell/notice.h"
#include "store/undo.h"

// What one command of the main menu leaves for the next, handed to each of
// them: the scratch tables, which keep what UPDATE, RELOAD, SORT and PICK
// put there until the next of them, the message for the main menu's next
// screen, what the command did as undo would name it ("CLEAR of slots
// 0-99"; empty: the command's label alone), and the steps undo can take back.
struct session {
    scratch work;
    notice told;
    char did[160];
    undo_history undo;
};
