#include "platform/keys.h"

#include "platform/console.h"

namespace {

struct NamedCode {
    int code;
    KeyKind kind;
};

const NamedCode CHAR_NAMES[] = {
    {K_ENTER, KeyKind::Enter},      {K_ESC, KeyKind::Esc},      {K_BS, KeyKind::Backspace},
    {K_DEL127, KeyKind::Backspace}, {K_CTRL_U, KeyKind::CtrlU},
};

const NamedCode SCAN_NAMES[] = {
    {SC_HOME, KeyKind::Home},   {SC_UP, KeyKind::Up},   {SC_PGUP, KeyKind::PgUp}, {SC_LEFT, KeyKind::Left},
    {SC_RIGHT, KeyKind::Right}, {SC_END, KeyKind::End}, {SC_DOWN, KeyKind::Down}, {SC_PGDN, KeyKind::PgDn},
    {SC_INS, KeyKind::Ins},     {SC_DEL, KeyKind::Del},
};

// The function keys' scan codes run in order, as their kinds do.
static_assert(static_cast<int>(KeyKind::F10) - static_cast<int>(KeyKind::F1) == SC_F10 - SC_F1);

}  // namespace

Key char_key(int code) {
    for (const NamedCode& n : CHAR_NAMES) {
        if (n.code == code) return Key{n.kind};
    }
    return Key{KeyKind::Char, static_cast<unsigned char>(code)};
}

Key scan_key(int scan) {
    if (scan >= SC_F1 && scan <= SC_F10) return Key{static_cast<KeyKind>(static_cast<int>(KeyKind::F1) + scan - SC_F1)};
    for (const NamedCode& n : SCAN_NAMES) {
        if (n.code == scan) return Key{n.kind};
    }
    return Key{KeyKind::Other};
}

Key readkey() {
    // Each read is taken as the byte the keyboard sends, so the two kinds of key never overlap.
    int c = static_cast<unsigned char>(getkey());
    if (c != K_EXT) return char_key(c);
    return scan_key(static_cast<unsigned char>(getkey()));
}

void waitkey() { readkey(); }
