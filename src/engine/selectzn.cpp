/*
 * Stores chosen scratch entries in the working set and builds the report along the way. Every slot
 * of the range starts as not found; the two storing loops then overwrite the outcome of the slots
 * they reach, and take notes whether the bytes differ. The last loop reads those notes to decide
 * on the change flags.
 */
#include "engine/selectzn.h"

#include "engine/slotkeys.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

// Whether the slot holds the object of the entry with a newer set.
bool newer_held(const sat_name& sn, const kepfile& k, const sat_name& tsn, const kepfile& tk) {
    // Only a strictly newer held set wins, so one of equal epoch is replaced; a number of 0
    // matches nothing.
    long held, given;
    return sid_number(sn.sid, &held) && sid_number(tsn.sid, &given) && held > 0 && held == given && k.etime > tk.etime;
}

void take(UpdReport& rep, int slot, const sat_name& sn, const kepfile& k) {
    SlotReport& st = rep.slot[slot];
    // Compared before the copies below, which would leave the slot compared with itself.
    st.changed = !same_slot(znsn[slot], znkep[slot], sn, k);
    znsn[slot] = sn;
    znkep[slot] = k;
}

}  // namespace

UpdReport selectzn(int lo, int hi, int first, const int* target, int n, const scratch& s) {
    UpdReport rep;
    report_start(rep, RUN_RELOAD, lo, hi, znkep);
    rep.sets = s.bsets;
    rep.notes = s.notes;
    for (int i = lo; i <= hi; i++) rep.slot[i].outcome = SLOT_NOT_FOUND;
    for (int j = 0; j < n; j++) {
        const int t = target[j];
        SlotReport& st = rep.slot[t];
        if (newer_held(znsn[t], znkep[t], s.tznsn[j], s.tznkep[j])) {
            st.outcome = SLOT_OLDER_KEPT;
            st.older = true;
            st.refused_epoch = s.tznkep[j].etime;
            rep.older_kept++;
            continue;
        }
        take(rep, t, s.tznsn[j], s.tznkep[j]);
        st.outcome = SLOT_UPDATED;
        rep.updated++;
    }
    for (int i = first; i <= hi; i++) {
        take(rep, i, s.tznsn[i - lo], s.tznkep[i - lo]);
        rep.slot[i].outcome = SLOT_PLACEHOLDER;
    }
    for (int i = lo; i <= hi; i++) {
        if (rep.slot[i].changed) {
            mark_pair_changed();
            break;
        }
    }
    return rep;
}
