/*
 * Walks the clamped target and source ranges in nested loops, leaving the decision on each pair to
 * merge_pair.
 */
#include "support/znupd.h"

#include "store/tables.h"

int znupd(sat_name* tsn, kepfile* tk, int tst, int tend, const sat_name* fsn, const kepfile* fk, int fst, int fend,
          const uint16_t* masks, UpdReport& rep) {
    if (tst < 0) tst = 0;
    if (tend > NSLOTS - 1) tend = NSLOTS - 1;
    if (fst < 0) fst = 0;
    if (fend > NSLOTS - 1) fend = NSLOTS - 1;
    int changed = 0;
    for (int i = tst; i <= tend; i++) {
        SlotReport& st = rep.slot[i];
        // Skipping here also passes over the write to update[i] below.
        if (!merge_target(tsn[i], i, st)) continue;
        for (int j = fst; j <= fend; j++) {
            // Counts pairings, not slots: two entries that each change the same slot add 2.
            if (merge_pair(tsn[i], tk[i], st.id, fsn[j], fk[j], masks[j], st) == PAIR_CHANGED) changed++;
        }
        update[i] = static_cast<uint16_t>(slot_mark(st));
    }
    return changed;
}
