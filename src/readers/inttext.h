#pragma once
#include <cstddef>

// The widest text inttext pads to.
constexpr int INTTEXT_MAXWIDTH = 40;

// Writes v in decimal as printf's "%0*ld" does with the given width (at most
// INTTEXT_MAXWIDTH): a minus sign first, then zeros up to the width, then
// the digits; terminated. At most cap - 1 characters are written (cap > 0).
// Returns the text's length.
// Readers format a number for every set they read, and snprintf costs more
// than the rest of a set.
size_t inttext(char* out, size_t cap, long v, int width);
