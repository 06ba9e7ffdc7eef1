// CLEAR driven through the real binary in tmux, in an empty directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/scenario.h"
#include "e2e/tmux.h"
#include "store/records.h"
#include "support/harness.h"
#include "support/slotdata.h"

namespace {

class ClearE2E : public ::testing::Test {
protected:
    // CLEAR with `range` typed over the default, up to the closing pause.
    void clear_range(e2e::Tmux& t, const std::string& range) {
        ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, "6", "Range to Clear. Enter a <esc> to cancel.", range));
        ASSERT_TRUE(t.wait_for("Done...   Any key to continue")) << t.dump();
    }
    TempDir dir;
};

TEST_F(ClearE2E, ClearedSlotsAreWrittenAtExit) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    clear_range(t, "3-4");
    // A fatal assertion inside clear_range returns only from that helper, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;

    for (int i = 0; i < NSLOTS; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "Sat%02d", i);
        int col = slot_col(i), row = slot_row(i);
        EXPECT_EQ(t.row(row).substr(col - 1, 5), name) << "slot " << i << "\n" << t.dump();
        EXPECT_EQ(t.attr_at(col, row), i == 3 || i == 4 ? 15 : 7) << "slot " << i;
    }
    EXPECT_EQ(t.row(22).substr(0, 29), "Done...   Any key to continue");

    ASSERT_NO_FATAL_FAILURE(e2e::end_pause(t));
    ASSERT_TRUE(t.wait_attr(1, 3, 10, 15)) << "header line 3 is not bright\n" << t.dump();
    EXPECT_EQ(t.attr_at(1, 2), 7) << "header line 2 is bright";
    // Up to this point the cleared slots exist only in memory. Checking this before quitting
    // proves that the exit wrote the files decoded below.
    EXPECT_FALSE(file_exists(dir.file("stnmfile")));

    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    ASSERT_NO_FATAL_FAILURE(decode_zn_files(dir.file("stnmfile"), dir.file("kepfile"), sn, k));
    // All slots are checked, not just 3 and 4: the program started without files, so the others
    // must be written as placeholders too.
    EXPECT_TRUE(all_placeholders(sn, k));
}

TEST_F(ClearE2E, RangeAboveTheSlotsWritesNothing) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    clear_range(t, "150");
    if (HasFatalFailure()) return;
    // The command still ends with its usual pause, so the missing effect has to be seen in the
    // colours. Columns 1, 17, 33, 49 and 65 are sampled on each of the 20 rows.
    for (int row = 1; row <= 20; row++)
        for (int col = 1; col <= 80; col += 16) EXPECT_EQ(t.attr_at(col, row), 7) << "row " << row << " col " << col;
    ASSERT_NO_FATAL_FAILURE(e2e::end_pause(t));
    EXPECT_EQ(t.attr_at(1, 3), 7) << "header line 3 is bright";
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
    EXPECT_FALSE(file_exists(dir.file("stnmfile")));
    EXPECT_FALSE(file_exists(dir.file("kepfile")));
}

}  // namespace

// The numeric keypad gives its characters, as on a PC, also when the terminal
// sends them as application-keypad sequences (tmux does): keypad minus in
// the range must not read as Esc and cancel the command.
TEST_F(ClearE2E, KeypadCharactersTypeTheRange) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.wait_for(e2e::MAIN_PROMPT)) << t.dump();
    t.key("KP6");
    ASSERT_TRUE(t.wait_for("Range to Clear. Enter a <esc> to cancel.")) << t.dump();
    // Each batch first erases exactly what the previous one typed, such as three characters for
    // 1-2 and five for 0.789. Waiting for row 7 in between matters because the terminal updates
    // asynchronously. The odd texts are only displayed; the range finally entered is 1-2.
    t.keys({"BSpace", "BSpace", "BSpace", "BSpace", "KP1", "KP-", "KP2"});
    ASSERT_TRUE(t.wait_until([&] { return t.row(7) == "1-2"; })) << t.dump();
    t.keys({"BSpace", "BSpace", "BSpace", "KP0", "KP.", "KP7", "KP8", "KP9"});
    ASSERT_TRUE(t.wait_until([&] { return t.row(7) == "0.789"; })) << t.dump();
    t.keys({"BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "KP3", "KP+", "KP4", "KP*", "KP5"});
    ASSERT_TRUE(t.wait_until([&] { return t.row(7) == "3+4*5"; })) << t.dump();
    t.keys({"BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "KP/"});
    ASSERT_TRUE(t.wait_until([&] { return t.row(7) == "/"; })) << t.dump();
    t.keys({"BSpace", "KP1", "KP-", "KP2", "KPEnter"});
    ASSERT_TRUE(t.wait_for("Done...   Any key to continue")) << t.dump();
    EXPECT_EQ(t.bells(), 0);
    // Slots 0, 3 and 4 keep colour 7, showing that the keypad minus was taken as the range
    // separator between 1 and 2.
    for (int i = 0; i < 5; i++) EXPECT_EQ(t.attr_at(slot_col(i), slot_row(i)), i == 1 || i == 2 ? 15 : 7) << i;
    ASSERT_NO_FATAL_FAILURE(e2e::finish(t));
}

namespace {

// CLEAR of every slot says what it did; Z takes it back, and the end of the
// run then finds nothing to save and says so after the screen is restored.
TEST_F(ClearE2E, UndoTakesTheClearBack) {
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    fill_distinct(sn, k, "FILE");
    write_names(dir.file("stnmfile").c_str(), sn);
    write_keps(dir.file("kepfile").c_str(), k);
    const std::string names = read_file(dir.file("stnmfile"));
    const std::string keps = read_file(dir.file("kepfile"));
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    clear_range(t, "");
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(e2e::end_pause(t));
    ASSERT_TRUE(t.wait_for_row(23, "Cleared slots 0-99")) << t.dump();
    t.type("z");
    ASSERT_TRUE(t.wait_for_row(23, "Undid CLEAR of slots 0-99")) << t.dump();
    EXPECT_EQ(t.attr_at(1, 3), 7) << "header line 3 is bright: something is still due";
    EXPECT_EQ(t.bells(), 0);
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
    e2e::expect_restored(t);
    EXPECT_TRUE(t.wait_for_row(1, "Nothing needed saving: no slot changed")) << t.dump();
    EXPECT_EQ(read_file(dir.file("stnmfile")), names);
    EXPECT_EQ(read_file(dir.file("kepfile")), keps);
    EXPECT_FALSE(file_exists(dir.file("stnmfile~")));
}

}  // namespace
