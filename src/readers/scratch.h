#pragma once
#include <cstdint>

#include "readers/bnotes.h"
#include "store/records.h"

// The state of one bulletin read, handed to the readers and the run that
// reads: the window's entries in the scratch tables with their field-presence
// masks (bits DF_* of store/fieldbits.h), what the reader passed over or
// doubted, the line a NASA format error names, and whether the "#" numbers
// of a TEXT/AMSAT bulletin count. SORT sorts in the same tables.
struct scratch {
    sat_name tznsn[NSLOTS];    // tznsn: the temporary (scratch) table of Zenora satellite names
    kepfile tznkep[NSLOTS];    // tznkep: the temporary table of Zenora Kep records
    uint16_t dataflg[NSLOTS];  // dataflg: the data flags, each entry's field-presence mask
    // The command clears them before its first window; each reader call adds
    // what belongs to its window (the NASA reader: the sets of the window and
    // the lines before each of them; the lines after the last set go with the
    // call that reads to the end). So every line is counted once, however many
    // windows read it.
    bnotes notes;
    int errline;  // after a NASA format error: the bulletin line (from 1) where it showed
    int igflag;   // ignore flag, RELOAD i: the "#" numbers are ignored and entries numbered in file order
    // The element flag, RELOAD: a TEXT/AMSAT block that gives no epoch and no
    // element takes no slot (in every read, one that gives nothing but a name
    // takes none).
    int elflag;
    long bsets;   // RELOAD: the sets of the whole bulletin, counted as UPDATE counts them
    int readerr;  // after a read or a seek of the bulletin that failed: its errno value
    // After a format error that names its place and kind (a syntax error of
    // an OMM file): its column from 1 on line errline, and what it is.
    int errcol;
    char errwhat[96];
};
