#pragma once

// The character a byte of file or typed text is drawn as: itself when it is
// printable ASCII, else '?'. The console would take the bell, carriage return
// and line feed as commands; text drawn in a fixed cell must never move the
// cursor or sound.
inline char shown_char(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7F ? c : '?';
}
