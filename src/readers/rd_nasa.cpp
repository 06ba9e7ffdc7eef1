/*
 * Reads a single window through nasapass, converting its numbers at once.
 */
#include "readers/rd_nasa.h"

#include "readers/nasapass.h"

int rd_nasa(FILE* chan, scratch& s, int off) {
    static nasapass p;
    nasapass_start(p, chan);
    // Must follow nasapass_start, which zeroes off.
    p.off = off;
    int r = nasapass_next(p, s);
    for (int k = 0; k < NSLOTS; k++) nasapass_finish(p, k, s.tznkep);
    tlescan_stop(p.s);
    return r;
}
