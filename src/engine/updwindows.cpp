#include "engine/updwindows.h"

#include <cstring>

#include "engine/mergeindex.h"
#include "readers/chanfault.h"
#include "store/fieldbits.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/snapshot.h"
#include "store/tables.h"

namespace {

// Everything UPDATE changes, as it was at the start: a pass that gives its
// windows again from the first is merged from there. The scratch tables too,
// since each window is read over what the window before left in them.
struct Start {
    workset_snapshot set;
    sat_name tsn[NSLOTS];
    kepfile tkep[NSLOTS];
    UpdReport rep;
    bnotes notes;
};

// One run of the windows: the bulletin, its format's reader, the range and
// its index.
struct windowrun {
    const runsource& src;
    const formatops& ops;
    void* pass;
    int lo, hi, seed;
    scratch& s;
    UpdReport& rep;
    mergeindex index;
    Start start;
};

void keep_start(windowrun& r) {
    snapshot_take(r.start.set);
    std::memcpy(r.start.tsn, r.s.tznsn, sizeof r.s.tznsn);
    std::memcpy(r.start.tkep, r.s.tznkep, sizeof r.s.tznkep);
    r.start.rep = r.rep;
    r.start.notes = r.s.notes;
}

void back_to_start(windowrun& r) {
    snapshot_restore(r.start.set);
    std::memcpy(r.s.tznsn, r.start.tsn, sizeof r.s.tznsn);
    std::memcpy(r.s.tznkep, r.start.tkep, sizeof r.s.tznkep);
    r.rep = r.start.rep;
    r.s.notes = r.start.notes;
}

// Completes entry k of the window just read; an entry that proves to be no
// set is counted out again.
bool finish_entry(windowrun& r, int k) {
    const uint16_t mask = r.s.dataflg[k];
    if (r.ops.pass_finish(r.pass, k)) return true;
    r.rep.sets -= mask != 0;
    r.rep.given -= (mask & ~DF_NAME) != 0;
    return false;
}

bool finish_met(void* run, int k) { return finish_entry(*static_cast<windowrun*>(run), k); }

bool may_pair(const void* run, long id) {
    const windowrun& r = *static_cast<const windowrun*>(run);
    return mergeindex_may_pair(r.index, r.rep, id);
}

void finish_all(windowrun& r) {
    if (!r.ops.pass_finish) return;
    for (int k = 0; k < NSLOTS; k++) finish_entry(r, k);
}

// Window w, just read into the scratch tables: counted, seeded into the range
// (the first window, with seed set) and merged. An entry whose elements the
// pass left for later is finished when it may pair or is to be copied.
void take_window(windowrun& r, int w) {
    scratch& s = r.s;
    r.rep.sets += window_sets(s);
    r.rep.given += window_given(s);
    // A run of no slot counts the bulletin: every entry is read whole.
    if (r.lo > r.hi) finish_all(r);
    if (w == 0) {
        if (r.seed) finish_all(r);
        // Seeding from the bulletin itself, not from what an earlier command left in the scratch tables.
        if (r.seed && seed_range(r.lo, r.hi, s, r.rep)) mark_pair_changed();
        mergeindex_build(r.index, znsn, r.lo, r.hi, r.rep);
        if (r.ops.pass_filter) r.ops.pass_filter(r.pass, pairfilter{may_pair, &r});
    }
    if (mergeindex_merge(r.index, znsn, znkep, s.tznsn, s.tznkep, s.dataflg, r.rep,
                         r.ops.pass_finish ? finish_met : nullptr, &r) > 0) {
        mark_pair_changed();
    }
}

int run_windows(windowrun& r) {
    int w = 0;
    for (;;) {
        clrzn(r.s.tznsn, r.s.tznkep, 0, NSLOTS - 1);
        const int got = r.ops.pass_next(r.pass, r.s);
        if (got == PASS_READERR || chan_failed(r.src.chan, &r.s.readerr)) {
            back_to_start(r);
            return WINDOWS_READERR;
        }
        if (got == PASS_AGAIN || got == PASS_NOMEM) {
            back_to_start(r);
            if (got == PASS_NOMEM) return WINDOWS_NOMEM;
            w = 0;
            continue;
        }
        if (got < 0) return got;
        take_window(r, w++);
        if (got == PASS_LAST) {
            finish_all(r);
            return WINDOWS_DONE;
        }
        // Between windows: what was merged stays, the rest is not read.
        if (stop_asked(r.src)) {
            finish_all(r);
            return WINDOWS_QUIT;
        }
    }
}

}  // namespace

int window_sets(const scratch& s) {
    int n = 0;
    for (uint16_t m : s.dataflg) n += m != 0;
    return n;
}

int window_given(const scratch& s) {
    int n = 0;
    for (uint16_t m : s.dataflg) n += (m & ~DF_NAME) != 0;
    return n;
}

bool seed_range(int lo, int hi, const scratch& s, UpdReport& rep) {
    bool changed = false;
    for (int i = lo; i <= hi && i - lo < NSLOTS; i++) {
        int k = i - lo;
        const sat_name sn = znsn[i];
        const kepfile kep = znkep[i];
        zncpy(znsn, znkep, i, i, s.tznsn, s.tznkep, k);
        if (!same_slot(sn, kep, znsn[i], znkep[i])) changed = true;
        rep.slot[i].seeded = s.dataflg[k] != 0;
        update[i] = static_cast<uint16_t>(slot_mark(rep.slot[i]));
    }
    return changed;
}

bool stop_asked(const runsource& src) { return src.stop && src.stop(src.ctx); }

int updwindows(const runsource& src, int lo, int hi, int seed, scratch& s, UpdReport& rep) {
    s.notes = bnotes{};
    if (!chan_seek(src.chan, 0, &s.readerr)) return WINDOWS_READERR;
    const formatops& ops = *src.format->ops;
    void* pass = ops.pass_open(src.chan, s);
    if (!pass) return WINDOWS_NOMEM;
    windowrun r{src, ops, pass, lo, hi, seed, s, rep, {}, {}};
    keep_start(r);
    const int end = run_windows(r);
    ops.pass_close(pass);
    return end;
}
