// A snapshot of the working set puts back, byte for byte, the slots, the
// colour marks and the pair's change flags that it took, whatever changed
// in between.
#include "store/snapshot.h"

#include <gtest/gtest.h>

#include <cstring>

#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/harness.h"

namespace {

// The working set as bytes, for comparing two moments.
struct Seen {
    sat_name sn[NSLOTS];
    kepfile kep[NSLOTS];
    uint16_t marks[NSLOTS];
    int16_t sflag, kflag;
};

Seen seen() {
    Seen s;
    std::memcpy(s.sn, znsn, sizeof znsn);
    std::memcpy(s.kep, znkep, sizeof znkep);
    std::memcpy(s.marks, update, sizeof update);
    s.sflag = sf.chflag;
    s.kflag = kf.chflag;
    return s;
}

bool same(const Seen& a, const Seen& b) {
    return std::memcmp(a.sn, b.sn, sizeof a.sn) == 0 && std::memcmp(a.kep, b.kep, sizeof a.kep) == 0 &&
           std::memcmp(a.marks, b.marks, sizeof a.marks) == 0 && a.sflag == b.sflag && a.kflag == b.kflag;
}

TEST(Snapshot, PutsBackWhatItTook) {
    reset_program_state();
    clrzn(znsn, znkep, 0, NSLOTS - 1);
    for (int i = 0; i < NSLOTS; i++) {
        znkep[i].etime = 1000.0 + i;
        update[i] = static_cast<uint16_t>(i % 3);
    }
    sf.chflag = 1;
    kf.chflag = 0;
    const Seen before = seen();
    static workset_snapshot snap;
    snapshot_take(snap);

    std::memset(znsn, 'x', sizeof znsn);
    znkep[99].etime = -1.0;
    update[0] = 9;
    sf.chflag = 0;
    kf.chflag = 1;
    ASSERT_FALSE(same(before, seen()));

    snapshot_restore(snap);
    EXPECT_TRUE(same(before, seen()));
    // A snapshot stays what it took: it puts the same back again.
    znkep[5].mm = 3.0;
    snapshot_restore(snap);
    EXPECT_TRUE(same(before, seen()));
}

}  // namespace
