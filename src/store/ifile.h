#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "save/seen.h"

// A file the program works with: the name offered at its prompt, the actual
// name (empty: no file), the stream open on it, and its change flag; for the
// pair also what this run last saw of the file on disk, and what the load
// found after its 100 records (save/tail.h), which the save writes back
// while `seen` still names the file it was read from.
struct ifile {
    char dname[65];
    char name[65];
    FILE* chan;
    int16_t chflag;
    uint16_t length;
    file_seen seen;
    std::vector<uint8_t> tail;
};

extern ifile df;  // Keplerian data file: the element bulletin
extern ifile sf;  // the tracking program's satellite name file
extern ifile kf;  // the tracking program's Kep file
extern ifile lf;  // list file: the text dump of LIST

// Shared line buffers: the range text of every slot command (also the epoch
// text of LIST and the bulletin prompt), and the second name of FILE OPEN.
extern char buf[81];
extern char bufa[81];

// A command changed slots of the working set: both files of the pair are
// due to be written (their change flags go together).
void mark_pair_changed();

// Closes the descriptor's stream, if one is open, and marks it closed.
void close_chan(ifile& f);

// Puts the four descriptors back to their start values (names, no streams, clear flags).
void ifile_reset();
