// A file of the pair longer than its 100 records: the load takes the records,
// and the save writes the new records followed by what came after them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <string>

#include "save/tail.h"
#include "store/ifile.h"
#include "store/tables.h"
#include "store/workset.h"
#include "store/znwrite.h"
#include "support/harness.h"
#include "support/slotdata.h"

namespace {

sat_name file_sn[NSLOTS];
kepfile file_kep[NSLOTS];

const std::string NAMES_TAIL = std::string("names after the records\0\x01\xff", 26);
const std::string KEPS_TAIL(3 * KEP_RECSIZE + 5, 'k');

class Tail : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        fill_distinct(file_sn, file_kep, "FILE");
        write_file("stnmfile", names_bytes(file_sn) + NAMES_TAIL);
        write_file("kepfile", keps_bytes(file_kep) + KEPS_TAIL);
    }
    int load() {
        const ifile* which = nullptr;
        int err = 0;
        return load_working_set(1, &which, &err);
    }
    // A change to both files, written back as the exit routine writes it.
    static int change_and_save(const char* name) {
        std::snprintf(znsn[3].name, sizeof znsn[3].name, "%s", name);
        znkep[3].erev = 4242;
        mark_pair_changed();
        znreport r = zn_due(true);
        return zn_writeback(r, false);
    }
    TempDir dir;
};

TEST_F(Tail, WhatFollowsTheRecordsIsWrittenBack) {
    ASSERT_EQ(load(), 0);
    ASSERT_EQ(change_and_save("CHANGED"), 0);
    EXPECT_EQ(read_file("stnmfile"), names_bytes(znsn) + NAMES_TAIL);
    EXPECT_EQ(read_file("kepfile"), keps_bytes(znkep) + KEPS_TAIL);
    EXPECT_STREQ(znsn[3].name, "CHANGED");
    // And by every later save of the run.
    ASSERT_EQ(change_and_save("AGAIN"), 0);
    EXPECT_EQ(read_file("stnmfile"), names_bytes(znsn) + NAMES_TAIL);
    EXPECT_EQ(read_file("kepfile"), keps_bytes(znkep) + KEPS_TAIL);
}

// A file with several links is written in place: it keeps its tail too.
TEST_F(Tail, AFileWrittenInPlaceKeepsItsTail) {
    ASSERT_EQ(link("stnmfile", "names-link"), 0);
    ASSERT_EQ(link("kepfile", "keps-link"), 0);
    ASSERT_EQ(load(), 0);
    ASSERT_EQ(change_and_save("IN PLACE"), 0);
    EXPECT_EQ(read_file("names-link"), names_bytes(znsn) + NAMES_TAIL);
    EXPECT_EQ(read_file("keps-link"), keps_bytes(znkep) + KEPS_TAIL);
}

// The tail belongs to the file it was read from: a file made anew, or one
// the descriptor names since, gets the records alone.
TEST_F(Tail, OtherFilesGetTheRecordsAlone) {
    ASSERT_EQ(load(), 0);
    unlink("stnmfile");
    unlink("kepfile");
    ASSERT_EQ(load(), 1);
    ASSERT_EQ(change_and_save("NEW"), 0);
    EXPECT_EQ(read_file("stnmfile"), names_bytes(znsn));
    EXPECT_EQ(read_file("kepfile"), keps_bytes(znkep));

    write_file("stnmfile", names_bytes(file_sn) + NAMES_TAIL);
    write_file("kepfile", keps_bytes(file_kep) + KEPS_TAIL);
    sf.chflag = kf.chflag = 0;
    ASSERT_EQ(load(), 0);
    // As FILE OPEN gives the descriptors new names.
    std::strcpy(sf.name, "other-names");
    std::strcpy(kf.name, "other-keps");
    sf.seen = kf.seen = file_seen{};
    ASSERT_EQ(change_and_save("OTHER"), 0);
    EXPECT_EQ(read_file("other-names"), names_bytes(znsn));
    EXPECT_EQ(read_file("other-keps"), keps_bytes(znkep));
}

// More after the records than the save could hold is refused, not cut.
TEST_F(Tail, TooLongATailStopsTheLoad) {
    write_file("kepfile", keps_bytes(file_kep) + std::string(TAIL_MAX + 1, 't'));
    fill_distinct(znsn, znkep, "MEM");
    const ifile* which = nullptr;
    int err = 0;
    EXPECT_EQ(load_working_set(1, &which, &err), -1);
    EXPECT_EQ(which, &kf);
    EXPECT_EQ(err, EFBIG);
    EXPECT_TRUE(name_is(znsn[0], "MEM", 0));
    write_file("kepfile", keps_bytes(file_kep) + std::string(TAIL_MAX, 't'));
    EXPECT_EQ(load_working_set(1, &which, &err), 0);
}

}  // namespace
