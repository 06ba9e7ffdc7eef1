#pragma once
#include <cstddef>

// Stands where a name too long for its place on the screen was cut.
constexpr char CUT_MARK = '~';

// Writes `name` as it is to be drawn in at most `width` cells into `out`
// (size `outsize`), terminated: the whole name when it fits; otherwise its
// first quarter, CUT_MARK, and its last part with the whole extension, so
// names that differ only near their end (dated names) still differ on the screen.
// Control bytes show as '?'. Only the drawing is cut, never the name.
void cut_name(char* out, size_t outsize, const char* name, size_t width);
