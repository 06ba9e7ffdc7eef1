#pragma once
#include "platform/attrmap.h"

// How the grid's marks look on the terminal in use, for the texts that explain
// them ("bright and blinking: sets that disagree"). Until a terminal is
// started (tests, batch runs) they are the marks' own looks: bright for an
// updated slot, bright and blinking for a conflicting one.
const char* updated_mark_text();
const char* conflict_mark_text();

// The terminal tells what it can show once it is set up, and gives null when
// it is put back.
void marks_set_look(const TermLook* term);
