#pragma once
#include <cstddef>
#include <cstdio>

#include "readers/bnotes.h"
#include "readers/scratch.h"
#include "store/records.h"

// A TEXT/AMSAT bulletin whose "#" numbers put lines back into windows read
// before: one pass files every line under its window, with what it needs to
// be read again exactly as rd_list reads that window from the start of the
// file. Memory grows with the bulletin, so only bulletins that jump back are
// read this way.

// The lines of one window, one record after another: the line's length, the
// offset of its text, its slot in the window, whether a header line came
// since the window's line before, and the line's characters.
struct textwin {
    unsigned char* bytes;
    size_t len;
    size_t cap;
    long headers;  // the header lines of the bulletin up to the window's latest line
    bnotes notes;  // the lines passed over that the window counts
};

// It owns its memory, which goes with it.
struct textfiled {
    textwin* wins = nullptr;
    size_t nwins = 0;  // the bulletin's windows: the last one holds its highest entry
    size_t have = 0;   // the windows made so far (those past nwins hold nothing)
    size_t cap = 0;

    textfiled() = default;
    textfiled(const textfiled&) = delete;
    textfiled& operator=(const textfiled&) = delete;
    ~textfiled();
};

// Reads the bulletin from the stream's position to its end into f, which
// holds nothing before, numbering its entries as rd_list does with igflag
// and elflag. Returns 0, or -1 when memory runs out (then f holds nothing
// again).
int textfiled_read(textfiled& f, FILE* chan, int igflag, int elflag);

// Fills the scratch tables and masks of s (the masks cleared first) with
// window w, and adds its notes to s.notes, as rd_list does for the offset
// 100 * w; the caller has reset the tables to placeholders.
void textfiled_window(const textfiled& f, int w, scratch& s);
