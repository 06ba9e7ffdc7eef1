#pragma once
#include <cstddef>

// Keeps the first line that is not empty of a stream fed in pieces, at most
// FIRSTLINE_KEEP bytes of it, and drops the rest: a program's complaint on
// its standard error, shown as one message line. Control bytes are kept as
// '?', so the line is safe to show anywhere.
enum { FIRSTLINE_KEEP = 100 };

struct firstline {
    char text[FIRSTLINE_KEEP + 1];
    size_t len;
    bool done;  // the line has ended; later bytes are dropped
};

void firstline_reset(firstline* fl);
void firstline_feed(firstline* fl, const char* data, size_t n);
