/*
 * Merges a bulletin into slots lo..hi window by window, reusing one set of scratch tables and
 * marking the pair changed when seeding or merging reports a change.
 */
#include "support/window_loop.h"

#include <cstdio>

#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/znupd.h"

int ref_updwindows(const runsource& src, int lo, int hi, int seed, scratch& s, UpdReport& rep) {
    int more;
    int off = 0;
    s.notes = bnotes{};
    do {
        std::rewind(src.chan);
        clrzn(s.tznsn, s.tznkep, 0, NSLOTS - 1);
        more = src.format->ops->read_window(src.chan, s, off);
        if (more < 0) return more;
        rep.sets += window_sets(s);
        rep.given += window_given(s);
        if (seed && off == 0 && seed_range(lo, hi, s, rep)) mark_pair_changed();
        if (znupd(znsn, znkep, lo, hi, s.tznsn, s.tznkep, 0, NSLOTS, s.dataflg, rep) > 0) mark_pair_changed();
        off += NSLOTS;
        // Asked only while windows remain, so a stop during the last one still returns
        // WINDOWS_DONE.
        if (more != 0 && stop_asked(src)) return WINDOWS_QUIT;
    } while (more != 0);
    return WINDOWS_DONE;
}
