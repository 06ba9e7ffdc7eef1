#pragma once
#include <cstddef>

// The character a byte of file or typed text is drawn as: itself when it is
// printable ASCII, else '?'. The console would take the bell, carriage return
// and line feed as commands; text drawn in a fixed cell must never move the
// cursor or sound.
inline char shown_char(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7F ? c : '?';
}

// Copies at most `width` bytes of a text (it may lack a terminator) into
// `out` as it is to be drawn, terminated.
template <size_t N>
void shown_text(char (&out)[N], const char* text, size_t width) {
    size_t n = 0;
    for (; n < width && n + 1 < N && text[n]; n++) out[n] = shown_char(text[n]);
    out[n] = '\0';
}
