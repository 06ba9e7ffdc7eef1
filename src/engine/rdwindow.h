#pragma once
#include <cstdio>

#include "readers/bformat.h"
#include "readers/scratch.h"

// Reads window off (bulletin entries off to off + 99) of the bulletin open on
// chan into s, from the stream's current position, in format type
// (FORMAT_NASA, or FORMAT_TEXT for TEXT/AMSAT). Returns 1 when entries follow
// the window, 0 when not, or the NASA reader's negative format error (with
// the line refused in s.errline).
int rdwindow(FILE* chan, int type, int off, scratch& s);

// Why the NASA reader refused a line, for its negative error err.
const char* nasafault_what(int err);
