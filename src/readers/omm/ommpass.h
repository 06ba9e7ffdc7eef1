#pragma once
#include "readers/omm/ommread.h"
#include "readers/scratch.h"

// An OMM bulletin read once for all the windows of UPDATE, as a NASA
// bulletin is (nasapass.h): each call reads the next 100 whole records into
// the scratch tables. The records skipped are not numbered: window k holds
// the records 100 k to 100 k + 99 of those given.
struct ommpass {
    ommreader* r;
    int off;     // the first record of the window to be read
    bool ahead;  // `next` is the first record past the window before
    ommrec next;
    ommwhere next_at;
    ommwhere at[NSLOTS];  // where the records of the window just read begin
};

// Starts with window 0 of the bulletin that r reads.
void ommpass_start(ommpass& p, ommreader* r);

// Reads the next window into the names, elements and masks of s: every
// mask is cleared first, then each record fills its slot as omm_fill does
// (fields a record does not give keep what the slot held). Returns 1 when
// records follow the window, 0 when none do, or the negative result of
// omm_next that ended the read (slots already filled are of no use then).
int ommpass_next(ommpass& p, scratch& s);
