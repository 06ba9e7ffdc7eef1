#pragma once

struct helpscreen;

// Number of characters of the text being edited; valid only during editline.
extern int parmcnt;

// Edits the text in buf (size len, so at most len - 1 characters) in place,
// in overtype mode, in the cells from the cursor position to the right.
// F1 shows `help` and comes back to the field as it was. Returns 0 after
// Enter, 1 after Esc; in both cases buf holds the edited text.
int editline(char* buf, int len, const helpscreen& help);
