#pragma once
#include "readers/formatops.h"
#include "readers/omm/ommread.h"
#include "readers/scratch.h"

// An OMM bulletin read once for all the windows of UPDATE, as a NASA
// bulletin is (nasapass.h): each call reads the next 100 whole records into
// the scratch tables. The records skipped are not numbered: window k holds
// the records 100 k to 100 k + 99 of those given.
struct ommpass {
    ommreader* r;
    int off;            // the first record of the window to be read
    bool defer;         // the windows after the first leave their numbers unread
    pairfilter filter;  // ... and their records that meet no slot are only counted; none: may_pair null
    bool ahead;         // `next` is the first record past the window before
    ommrec next;
    ommwhere next_at;
    ommrec recs[NSLOTS];  // the records of the window just read
    ommwhere at[NSLOTS];  // ... and where they begin
};

// Starts with window 0 of the bulletin that r reads. With `defer`, the
// records of every window but the first keep their numbers unread until
// ommpass_finish: at a million records, reading the numbers of those that
// meet no slot would be most of the work.
void ommpass_start(ommpass& p, ommreader* r, bool defer);

// From the next window on, a record whose numbers are unread and whose
// catalogue number `filter` says meets no slot is only counted: its mask
// without DF_NAME and DF_SID, its slot left as it is, until ommpass_finish.
void ommpass_filter(ommpass& p, const pairfilter& filter);

// Reads the next window into the names, elements and masks of s: every
// mask is cleared first, then each record fills its slot as omm_fill does
// (fields a record does not give keep what the slot held). Returns 1 when
// records follow the window, 0 when none do, or the negative result of
// omm_next that ended the read (slots already filled are of no use then).
int ommpass_next(ommpass& p, scratch& s);

// Reads the numbers that entry k of the window just read left unread, into
// its slot of s. False when one is refused: the record is no element set
// after all; its slot and mask are cleared and it is counted among the
// lines skipped in s.notes.
bool ommpass_finish(ommpass& p, int k, scratch& s);
