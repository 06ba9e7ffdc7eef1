#pragma once
#include <string_view>

// Letter case of the program's texts, ASCII only: names, keywords and file
// names fold the same whatever the locale, and no byte above 127 is a letter.
inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares two texts with a to z taken as A to Z and every other byte by its
// unsigned value: the first difference decides, and a text that begins a
// longer one sorts first. Returns -1, 0 or 1 as a sorts before, with or after b.
int ascii_casecmp(std::string_view a, std::string_view b);
