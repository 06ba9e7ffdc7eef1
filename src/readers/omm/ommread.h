#pragma once
#include <cstdio>

#include "readers/omm/ommrec.h"

// The OMM readers: one interface over the four forms of the bulletins, read
// as a stream of records, one at a time, at constant memory. A record that
// is no whole element set (ommvalue.h) is skipped and counted, never given.

// The forms.
enum : int { OMM_CSV = 1, OMM_JSON, OMM_XML, OMM_KVN };

// What omm_next gives. After a negative result the read is over, and every
// later call gives the same.
enum : int {
    OMM_GOT = 1,       // a record
    OMM_END = 0,       // the bulletin is read whole
    OMM_CUT = -1,      // it ends inside a record: an incomplete download
    OMM_SYNTAX = -2,   // it is not well formed: where and what in ommstatus
    OMM_READERR = -3,  // the stream could not be read
    OMM_NOMEM = -4,    // memory ran out
};

// Where a record begins.
struct ommwhere {
    long long offset;  // in the stream, for omm_reread; -1 when the stream cannot tell
    long line;         // its bulletin line, from 1
    long record;       // its place among the bulletin's records, from 1, skipped ones counted
};

// The records skipped, and the first of them.
struct ommskips {
    long count;
    ommwhere first;
    int why;  // OMMW_* of ommvalue.h
    int key;  // the field at fault (ommkeys.h), OMMK_NONE for the record as a whole
};

constexpr size_t OMM_WHATMAX = 95;

struct ommstatus {
    long records;  // the records met so far, skipped ones too
    ommskips skips;
    // After OMM_SYNTAX: where the fault is (line and column from 1) and what it is.
    long line, col;
    char what[OMM_WHATMAX + 1];
};

struct ommreader;

// Starts reading a bulletin of the given form at the stream's current
// position; nullptr when memory runs out.
ommreader* omm_open(FILE* chan, int form);

// From the next record on, whether records keep the texts of their numbers
// unread (OMM_DEFERRABLE of ommrec.h) for omm_read_numbers: a record is then
// given when its fields are there and its name and number are sound, and
// its numbers are checked only when they are read. Off when a read opens.
void omm_defer(ommreader* r, bool defer);

// The next record of the bulletin and where it begins; rec and at are left
// anyhow for any result but OMM_GOT.
int omm_next(ommreader* r, ommrec& rec, ommwhere& at);

const ommstatus& omm_status(const ommreader* r);

void omm_close(ommreader* r);

// Reads the record that begins at `offset` (an ommwhere::offset of a read of
// the same bulletin) again. OMM_GOT with the record; OMM_END when no whole
// record begins there; or a negative result as omm_next gives it. The stream
// is left anywhere.
int omm_reread(FILE* chan, int form, long long offset, ommrec& rec);
