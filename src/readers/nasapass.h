#pragma once
#include <cstdio>

#include "readers/bnotes.h"
#include "readers/scratch.h"
#include "readers/tlescan.h"
#include "store/records.h"

// A NASA bulletin read once for all the windows of UPDATE: each call goes on
// from where the one before stopped and fills the next window exactly as
// rd_nasa fills it from the start of the file, the notes in s.notes too.
// Memory does not grow with the bulletin.
struct nasapass {
    tlescan s;
    int off;    // the first set of the window being read
    int entry;  // the last set numbered, -1 none
    // The sets numbered so far with a name line and without: a window's sets
    // carry names when, up to its end, more sets had a name line than not.
    long named, unnamed;
    bool ahead;  // `next` is the first set past the window before, numbered already
    tleset next;
    bnotes next_notes;  // the lines skipped before it
    // The lines of the window's sets whose numbers are still to be read.
    tleline lines[NSLOTS][2];
    bool due[NSLOTS];
    // The name lines of the window's sets (line 0: none), until the window
    // is read whole and shows whether they are names.
    tleline names[NSLOTS];
};

// Starts at the stream's current position with window 0.
void nasapass_start(nasapass& p, FILE* chan);

// Reads the window of sets p.off .. p.off + 99 into the names and masks of
// s (cleared first), and moves p.off to the next window. Returns what rd_nasa
// returns for that window: 1 when sets follow, 0 when none do, or a
// nasa_error (in the first window only). The numbers of each set (epoch,
// decay, elements) are left for nasapass_finish: at a million sets, reading
// them for the sets that meet no slot would be most of the work.
int nasapass_next(nasapass& p, scratch& s);

// Reads the numbers of entry k of the window just read into kep[k], as
// rd_nasa reads them, unless they are read already.
void nasapass_finish(nasapass& p, int k, kepfile* kep);

// The whole name of entry k of the window just read, as its name line writes
// it (the slot's name is its first 15 characters), cut to size - 1
// characters and terminated. Only for an entry that the window names.
void nasapass_name(const nasapass& p, int k, char* out, size_t size);
