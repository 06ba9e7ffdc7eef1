#pragma once

// Key codes as the PC keyboard delivers them: a character code, or 0 followed
// by one of the scan codes below on the next read.
enum : int {
    K_BS = 8,
    K_ENTER = 13,
    K_ESC = 27,
    K_DEL127 = 127,
    K_EXT = 0,
};

enum : int {
    SC_F1 = 59,
    SC_F10 = 68,
    SC_HOME = 71,
    SC_UP = 72,
    SC_PGUP = 73,
    SC_LEFT = 75,
    SC_RIGHT = 77,
    SC_END = 79,
    SC_DOWN = 80,
    SC_PGDN = 81,
    SC_INS = 82,
    SC_DEL = 83,
    // Every key or sequence from the terminal that the program does not know
    // (Shift-Tab, Ctrl-arrows, Alt+letter, ...): each screen answers it as
    // an extended key without a meaning, with the bell.
    SC_UNKNOWN = 255,
};

// A key as the screens take it, both reads of an extended key in one value:
// a character code below K_EXT_BASE, or K_EXT_BASE plus the scan code.
constexpr int K_EXT_BASE = 0x100;
constexpr int ext_key(int scan) { return K_EXT_BASE + scan; }
constexpr bool is_ext(int key) { return key >= K_EXT_BASE; }
constexpr int scan_of(int key) { return key - K_EXT_BASE; }

// Waits for one key and decodes it. Each read is taken as the byte the
// keyboard sends, so the two kinds of key never overlap.
int readkey();
// Waits for any one key: an extended key is read whole, so its scan code is
// not left behind to be taken as the next key.
void waitkey();
