#pragma once
#include <cstddef>
#include <string_view>

// blkstp: blank strip.
// Strips trailing white space (blank, tab, line feed, vertical tab, form
// feed, carriage return) in place, overwriting each removed character with a
// zero byte.
void blkstp(char* str);

// The same for a text whose length is known; returns the new length.
size_t blkstpn(char* str, size_t len);

// The white space of the bulletin texts (the C locale's isspace): blank, or
// tab, line feed, vertical tab, form feed, carriage return, which are 9 to
// 13; two comparisons, as readers test every character of a bulletin.
inline bool is_white(char c) {
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= static_cast<unsigned char>('\r' - '\t');
}

// The first character at or after p that is not white space. Blanks, the
// usual white space of a bulletin, are passed with one comparison each.
inline char* skip_white(char* p) {
    for (;;) {
        while (*p == ' ') p++;
        if (!is_white(*p)) return p;
        p++;
    }
}

// The text without the white space around it.
inline std::string_view trim_white(std::string_view t) {
    while (!t.empty() && is_white(t.front())) t.remove_prefix(1);
    while (!t.empty() && is_white(t.back())) t.remove_suffix(1);
    return t;
}
