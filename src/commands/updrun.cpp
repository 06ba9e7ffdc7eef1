/*
 * Runs UPDATE and RELOAD on the shared tables and records the outcome in lastrun.
 */
#include "commands/updrun.h"

#include <algorithm>

#include "commands/rdwindow.h"
#include "commands/updwindows.h"
#include "platform/attrs.h"
#include "readers/bnotes.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

int updatezn(int type, int lo, int hi, int seed) {
    for (int i = 0; i < NSLOTS; i++) update[i] = ATTR_NORMAL;
    // The report starts from the elements as they stand before the merge, so this precedes
    // updwindows.
    report_start(lastrun, RUN_UPDATE, lo, hi, znkep);
    int end = updwindows(type, lo, hi, seed, lastrun);
    report_update(lastrun);
    lastrun.notes = rdnotes;
    return end;
}

int reloadread(int type) {
    // Only the first window: entries from the 101st on are not used.
    rdnotes = bnotes{};
    // The notes are emptied first, so that those of an earlier bulletin do not reach this report.
    return rdwindow(type, 0);
}

void reloadzn(int a, int b) {
    int lo = std::min(a, b);
    int hi = std::max(a, b);
    int first, last;
    slot_range(lo, hi, &first, &last);
    report_start(lastrun, RUN_RELOAD, first, last, znkep);
    // Copies of the slots before the change; the loop at the end compares against them to find
    // which slots really differ.
    sat_name sn[NSLOTS];
    kepfile kep[NSLOTS];
    std::copy(znsn, znsn + NSLOTS, sn);
    std::copy(znkep, znkep + NSLOTS, kep);
    if (clrzn(znsn, znkep, lo, hi) > 0 && zncpy(znsn, znkep, lo, hi, tznsn, tznkep, 0) > 0) {
        sf.chflag = 1;
        kf.chflag = 1;
    }
    report_reload(lastrun);
    lastrun.notes = rdnotes;
    for (int i = first; i <= last; i++) lastrun.slot[i].changed = !same_slot(sn[i], kep[i], znsn[i], znkep[i]);
}
