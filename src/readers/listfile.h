#pragma once
#include <cstddef>
#include <cstdio>

#include "store/records.h"

// A TEXT/AMSAT bulletin whose "#" numbers put lines back into windows read
// before: one pass files every line under its window, with what it needs to
// be read again exactly as rd_list reads that window from the start of the
// file. Memory grows with the bulletin, so only bulletins that jump back are
// read this way.

// The lines of one window, one record after another: the line's length, the
// offset of its text, its slot in the window, whether a header line came
// since the window's line before, and the line's characters.
struct listwin {
    unsigned char* bytes;
    size_t len;
    size_t cap;
    long headers;  // the header lines of the bulletin up to the window's latest line
};

struct listfile {
    listwin* wins;
    size_t nwins;  // the bulletin's windows: the last one holds its highest entry
    size_t cap;
};

// Reads the bulletin from the stream's position to its end into f, which
// holds nothing before. Returns 0, or -1 when memory runs out (then f holds
// nothing again).
int listfile_read(listfile& f, FILE* chan);

// Fills sat[0..99], kep[0..99] and dataflg (cleared first) with window w, as
// rd_list does for the offset 100 * w; the caller has reset the tables to
// placeholders.
void listfile_window(const listfile& f, int w, sat_name* sat, kepfile* kep);

// Releases the memory of the read.
void listfile_free(listfile& f);
