/*
 * Reads one window by a single pass over the stream, then finishes all its slots before the scan
 * is stopped.
 */
#include "readers/rd_nasa.h"

#include "readers/nasapass.h"

int rd_nasa(FILE* chan, scratch& s, int off) {
    // Static, so every call shares this one pass and two reads must not overlap.
    static nasapass p;
    nasapass_start(p, chan);
    p.off = off;
    int r = nasapass_next(p, s);
    for (int k = 0; k < NSLOTS; k++) nasapass_finish(p, k, s.tznkep);
    tlescan_stop(p.s);
    return r;
}

const char* nasafault_what(int err) {
    if (err == NASA_NO_LINE1) return "line 1 of a set expected";
    if (err == NASA_NO_LINE2) return "line 2 of a set expected";
    if (err == NASA_NO_CATNO) return "no catalogue number";
    // Reached by any other value too, 0 included, not just NASA_IDS_DIFFER.
    return "catalogue numbers of line 1 and line 2 differ";
}
