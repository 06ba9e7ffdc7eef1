#pragma once
#include <cstdint>

// Key codes as the PC keyboard delivers them, one read at a time (getkey): a
// character code, or 0 followed by one of the scan codes below on the next read.
enum : int {
    K_BS = 8,
    K_ENTER = 13,
    K_CTRL_U = 21,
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

// What a key is: a character, or one of the keys with a name. Control
// characters without a meaning of their own (Tab, Ctrl-A ...) stay
// characters. Ctrl-C never comes this far: on it the terminal backend leaves
// through the exit routine.
enum class KeyKind : uint8_t {
    Char,  // a character key; Key::ch holds its code
    Enter,
    Esc,
    Backspace,  // 8 or 127: terminals send either
    CtrlU,
    Home,
    Up,
    PgUp,
    Left,
    Right,
    End,
    Down,
    PgDn,
    Ins,
    Del,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    Other,  // an extended key that no screen gives a meaning
};

// A key as the screens take it, both reads of an extended key in one value.
struct Key {
    KeyKind kind;
    unsigned char ch = 0;  // the character of a Char key, 0 for every other kind

    bool operator==(const Key&) const = default;
};

// Whether k is the character key c.
constexpr bool is_char(Key k, char c) { return k.kind == KeyKind::Char && k.ch == static_cast<unsigned char>(c); }

// The key that a character code (one read, not 0) stands for.
Key char_key(int code);
// The key that the scan code of an extended key stands for.
Key scan_key(int scan);

// Waits for one key and decodes it.
Key readkey();
// Waits for any one key: an extended key is read whole, so its scan code is
// not left behind to be taken as the next key.
void waitkey();
