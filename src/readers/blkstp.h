#pragma once
#include <cstddef>

// Strips trailing white space (blank, tab, line feed, vertical tab, form
// feed, carriage return) in place, overwriting each removed character with a
// zero byte.
void blkstp(char* str);

// The same for a text whose length is known; returns the new length.
size_t blkstpn(char* str, size_t len);

// The white space of the bulletin texts (the C locale's isspace).
inline bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
