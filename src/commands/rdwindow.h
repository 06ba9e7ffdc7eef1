#pragma once

#include "readers/bformat.h"

// Reads window off (bulletin entries off to off + 99) of the bulletin open on
// df.chan into the scratch tables, from the stream's current position, in
// format type (FORMAT_NASA, or FORMAT_TEXT for TEXT/AMSAT). Returns 1 when
// entries follow the window, 0 when not, or the NASA reader's negative format
// error.
int rdwindow(int type, int off);

// Tells on row 23, below the grid, which bulletin line the NASA reader refused, and why.
void nasafault(int err);

// Why the NASA reader refused the line nasa_errline, for its negative error err.
const char* nasafault_what(int err);
