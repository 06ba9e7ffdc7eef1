#pragma once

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

// Keys of the field that are control characters: Ctrl-U empties the field.
// Every other control character (Tab, Ctrl-A ...) means nothing here; it
// never goes into the text.
constexpr int K_CTRL_U = 21;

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
// Applies one key, as readkey gives it; returns what it did (LE_*).
int lineed_key(lineed* e, int key);
