/*
 * Copies the slots, colour marks and both change flags between the global working set and a
 * snapshot; file names, tails and channels stay outside it, for undo to handle.
 */
#include "store/snapshot.h"

#include <cstring>

#include "store/ifile.h"
#include "store/tables.h"

void snapshot_take(workset_snapshot& snap) {
    std::memcpy(snap.sn, znsn, sizeof znsn);
    std::memcpy(snap.kep, znkep, sizeof znkep);
    std::memcpy(snap.marks, update, sizeof update);
    snap.sflag = sf.chflag;
    snap.kflag = kf.chflag;
}

void snapshot_restore(const workset_snapshot& snap) {
    std::memcpy(znsn, snap.sn, sizeof znsn);
    std::memcpy(znkep, snap.kep, sizeof znkep);
    std::memcpy(update, snap.marks, sizeof update);
    sf.chflag = snap.sflag;
    kf.chflag = snap.kflag;
}
