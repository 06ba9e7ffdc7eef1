#pragma once
#include <cstdint>

#include "store/records.h"

// The working set at one moment: its slots, their colour marks and the
// change flags of the pair, for a command that may have to put it back as
// it found it (a bulletin that gives nothing, one read again from its start).
struct workset_snapshot {
    sat_name sn[NSLOTS];
    kepfile kep[NSLOTS];
    uint16_t marks[NSLOTS];
    int16_t sflag, kflag;
};

// Takes the working set (znsn, znkep, update, sf and kf's change flags) into snap.
void snapshot_take(workset_snapshot& snap);

// Puts the working set back as snap holds it.
void snapshot_restore(const workset_snapshot& snap);
