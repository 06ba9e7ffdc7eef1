#pragma once
#include <cstdio>

#include "readers/scratch.h"

// Why no element set could be read from a bulletin.
enum nasa_error {
    NASA_NO_LINE1 = -1,    // a line 1 of a set expected
    NASA_NO_LINE2 = -2,    // a line 2 of a set expected
    NASA_IDS_DIFFER = -3,  // line 1 and line 2 carry different catalogue numbers
    NASA_NO_CATNO = -4,    // a line 1 or line 2 whose catalogue number cannot be read
};

// rd_nasa: read NASA, the reader of the NASA format.
// Reads one window of a NASA two- or three-line bulletin: element sets
// off .. off+99 go into the scratch tables of s and their field-presence
// masks (all cleared first; a complete set leaves DF_NASA3, or DF_NASA2 for
// a set without a name). `chan` is positioned at the start of the bulletin.
// Sets are found by their lines (tlescan): blank lines, comments, headers
// and the lines of broken sets are passed over; those before the sets of
// the window, and the sets of the window whose checksums are wrong (read
// all the same), are added to s.notes (see there). A set's name is the line
// right before its line 1, when the bulletin names its sets: when more of
// the sets up to the window's end have such a line than not. Returns 1 when
// sets follow the window, 0 when none do, or, when the bulletin holds lines
// but not one element set, the nasa_error of the first line refused, with
// that line in s.errline. A bulletin without a single line 1 or line 2 holds
// no set to refuse: 0, as an empty one.
int rd_nasa(FILE* chan, scratch& s, int off);

// Why the NASA reader refused a line, for its negative error err.
const char* nasafault_what(int err);
