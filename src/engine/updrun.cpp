#include "engine/updrun.h"

#include <algorithm>
#include <cstring>

#include "engine/bulletincheck.h"
#include "platform/attrs.h"
#include "readers/chanfault.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/snapshot.h"
#include "store/tables.h"

UpdReport updatezn(const runsource& src, int lo, int hi, int seed, scratch& s) {
    for (int i = 0; i < NSLOTS; i++) update[i] = ATTR_NORMAL;
    UpdReport rep;
    report_start(rep, RUN_UPDATE, lo, hi, znkep);
    s.notes = bnotes{};
    rep.end = bulletin_check(src, &s.readerr);
    if (rep.end == BULLETIN_UNREAD) rep.end = WINDOWS_READERR;
    if (rep.end != 0) {
        report_update(rep);
        return rep;
    }
    // Seeding changes the range before it is known that no window gives a set.
    workset_snapshot found;
    snapshot_take(found);
    // A block that gives a mode or a frequency alone is an entry for UPDATE to copy from.
    s.elflag = 0;
    rep.end = updwindows(src, lo, hi, seed, s, rep);
    const int end = rep.end == WINDOWS_DONE && rep.given == 0 ? WINDOWS_EMPTY : rep.end;
    const bool voided = end < 0 && src.format->ops->faults_at_end;
    if (voided || end == WINDOWS_EMPTY || end == WINDOWS_READERR) {
        snapshot_restore(found);
        report_start(rep, RUN_UPDATE, lo, hi, znkep);
        rep.end = end;
    }
    report_update(rep);
    rep.notes = s.notes;
    return rep;
}

namespace {

// The read of the windows after the first, which RELOAD only counts.
scratch counted;

}  // namespace

int reloadread(const runsource& src, scratch& s) {
    // Only the first window goes into slots: entries from the 101st on are
    // not used. A block without an epoch or an element would fill a slot
    // with placeholder elements.
    s.notes = bnotes{};
    s.elflag = 1;
    s.bsets = 0;
    if (const int refused = bulletin_check(src, &s.readerr)) {
        return refused == BULLETIN_UNREAD ? WINDOWS_READERR : refused;
    }
    if (!chan_seek(src.chan, 0, &s.readerr)) return WINDOWS_READERR;
    int r = src.format->ops->read_window(src.chan, s, 0);
    if (chan_failed(src.chan, &s.readerr)) return WINDOWS_READERR;
    s.bsets = window_sets(s);
    if (r == 0 && window_given(s) == 0) return WINDOWS_EMPTY;
    if (r != 1) return r;
    // The whole bulletin is counted, and what its reader passed over, as
    // UPDATE reads it: the windows of an UPDATE of no slot.
    counted.igflag = s.igflag;
    counted.elflag = s.elflag;
    UpdReport rep;
    report_start(rep, RUN_UPDATE, 1, 0, znkep);
    const int end = updwindows(src, 1, 0, 0, counted, rep);
    if (end == WINDOWS_READERR) {
        s.readerr = counted.readerr;
        return WINDOWS_READERR;
    }
    if (end == WINDOWS_DONE) {
        s.bsets = rep.sets;
        s.notes = counted.notes;
    }
    if (end < 0 && src.format->ops->faults_at_end) {
        s.errline = counted.errline;
        return end;
    }
    return r;
}

UpdReport reloadzn(int a, int b, const scratch& s) {
    int lo = std::min(a, b);
    int hi = std::max(a, b);
    int first, last;
    slot_range(lo, hi, &first, &last);
    UpdReport rep;
    report_start(rep, RUN_RELOAD, first, last, znkep);
    sat_name sn[NSLOTS];
    kepfile kep[NSLOTS];
    std::copy(znsn, znsn + NSLOTS, sn);
    std::copy(znkep, znkep + NSLOTS, kep);
    if (clrzn(znsn, znkep, lo, hi) > 0 && zncpy(znsn, znkep, lo, hi, s.tznsn, s.tznkep, 0) > 0) mark_pair_changed();
    report_reload(rep, s.dataflg, s.bsets);
    rep.notes = s.notes;
    for (int i = first; i <= last; i++) rep.slot[i].changed = !same_slot(sn[i], kep[i], znsn[i], znkep[i]);
    return rep;
}
