#pragma once

#include "platform/keys.h"

// The line editor's key model: the text being edited and its cursor, and
// what one key does to them. It draws nothing; editline shows the cells a
// key changed and rings the bell when told to.

// What a key did.
enum : int {
    LE_CONTINUE = 0,  // keep reading keys
    LE_ACCEPT,        // Enter: the text is terminated
    LE_CANCEL,        // Esc: the text is terminated, the caller ignores it
    LE_BELL,          // a key that means nothing here
    LE_HELP,          // F1: the caller shows the field's help; the text is as it was
};

struct lineed {
    char* buf;  // the caller's buffer
    int max;    // most characters the text may hold: the buffer's size - 1
    int cnt;    // characters of the text
    int pos;    // editing cursor, a cell from 0 to max
    int from;   // cells from..to-1 changed with the last key (or, after
    int to;     // lineed_start, hold the text): the view draws them from buf
};

// Starts editing the text in buf (size len); the cursor stands after the text.
void lineed_start(lineed* e, char* buf, int len);
// Applies one key; returns what it did (LE_*). Ctrl-U empties the field;
// every control character without a name (Tab, Ctrl-A ...) means nothing
// here, and never goes into the text.
int lineed_key(lineed* e, Key k);
