#pragma once
#include <cstddef>

// Stores at most `width` characters of `src` (at most `n`, fewer if its text
// ends first) in the text field `dst` of width + 1 bytes: zero bytes after
// the text up to the width, and a terminator at the width.
void putfield(char* dst, int width, const char* src, size_t n);
