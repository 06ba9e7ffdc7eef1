// The steps undo keeps: the newest UNDO_STEPS of them, newest first; what
// counts as a change; and the change flags a step brings back with it.
#include "store/undo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"
#include "store/workset.h"
#include "support/harness.h"
#include "support/slotdata.h"

namespace {

class UndoSteps : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        fill_distinct(file_sn, file_kep, "FILE");
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
    }
    TempDir dir;
    sat_name file_sn[NSLOTS];
    kepfile file_kep[NSLOTS];
};

// At least a hundred steps are kept; beyond the limit the oldest go.
TEST_F(UndoSteps, KeepsTheNewestStepsNewestFirst) {
    static_assert(UNDO_STEPS >= 100);
    undo_history h;
    undo_step step;
    undo_take(step);
    const size_t pushed = UNDO_STEPS + 5;
    for (size_t i = 0; i < pushed; i++) {
        std::snprintf(step.what, sizeof step.what, "step %zu", i);
        h.push(step);
    }
    EXPECT_EQ(h.size(), UNDO_STEPS);
    for (size_t i = pushed; i-- > pushed - UNDO_STEPS;) {
        ASSERT_TRUE(h.pop(step));
        EXPECT_EQ(std::string(step.what), "step " + std::to_string(i));
    }
    EXPECT_FALSE(h.pop(step));
}

// A load alone is no change, nor is a change that leaves the slots as they
// were; a change of memory that was as loaded is, and undo then puts back
// the slots the files hold, with nothing due.
TEST_F(UndoSteps, WhatCountsAsAChangeAndWhatUndoPutsBack) {
    undo_step before;
    undo_take(before);
    const ifile* which = nullptr;
    int err = 0;
    ASSERT_GE(load_working_set(1, &which, &err), 0);
    EXPECT_FALSE(undo_changed(before)) << "a load";

    undo_take(before);
    clrzn(znsn, znkep, 4, 9);
    update[4] = 15;
    mark_pair_changed();
    const std::string cleared = names_bytes(znsn);
    ASSERT_TRUE(undo_changed(before));
    EXPECT_EQ(names_bytes(znsn), cleared) << "the command's slots stay";
    EXPECT_EQ(sf.chflag, 1);
    EXPECT_EQ(names_bytes(before.set.sn), names_bytes(file_sn));

    undo_step again;
    undo_take(again);
    clrzn(znsn, znkep, 4, 9);
    EXPECT_FALSE(undo_changed(again)) << "the same slots again";

    undo_put_back(before);
    EXPECT_EQ(names_bytes(znsn), names_bytes(file_sn));
    EXPECT_EQ(keps_bytes(znkep), keps_bytes(file_kep));
    EXPECT_EQ(update[4], 0);
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(kf.chflag, 0);

    // Once the files hold other slots, those as loaded are due to be written.
    undo_put_back(again);
    clrzn(file_sn, file_kep, 0, 0);
    write_names("stnmfile", file_sn);
    undo_put_back(before);
    EXPECT_EQ(sf.chflag, 1);
    EXPECT_EQ(kf.chflag, 1);
}

// Files that cannot be read now are never due to be written over by undo.
TEST_F(UndoSteps, UnreadableFilesAreNotMadeDue) {
    undo_step before;
    undo_take(before);
    clrzn(znsn, znkep, 0, 9);
    mark_pair_changed();
    ASSERT_TRUE(undo_changed(before));
    ASSERT_EQ(unlink("stnmfile"), 0);
    ASSERT_EQ(mkdir("stnmfile", 0755), 0);
    undo_put_back(before);
    EXPECT_EQ(names_bytes(znsn), names_bytes(file_sn));
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(kf.chflag, 0);
}

// Another pair is a change even while nothing is due; undo brings back the
// old names.
TEST_F(UndoSteps, AnotherPairIsAChange) {
    undo_step before;
    undo_take(before);
    std::strcpy(sf.name, "s2");
    std::strcpy(kf.name, "k2");
    ASSERT_TRUE(undo_changed(before));
    undo_put_back(before);
    EXPECT_STREQ(sf.name, "stnmfile");
    EXPECT_STREQ(kf.name, "kepfile");
    EXPECT_EQ(sf.chflag, 0);
}

}  // namespace
