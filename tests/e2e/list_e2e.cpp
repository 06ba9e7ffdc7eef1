// LIST driven through the real binary in tmux: the list file, the printer
// (a test lp first on PATH) and the viewer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "e2e/scenario.h"
#include "e2e/tmux.h"
#include "store/slots.h"
#include "support/fake_lp.h"
#include "support/harness.h"
#include "support/list_dump.h"
#include "support/slotdata.h"

namespace {

// Runs LIST in a tmux terminal and checks what reaches the list file, the lp command and the
// screen. Each test prepares a temporary directory, starts the program there, sends a range
// through the fixture's helper and waits for a known row before it reads files or attributes. The
// expected text comes from building placeholder slots in the test process and dumping them with
// the same kind of range.
const char* const DONE = "Done...   Any key to continue";

// The dump of placeholder slots st..end at the present moment.
std::string placeholder_dump(int st, int end) {
    sat_name sn[NSLOTS];
    kepfile kep[NSLOTS];
    clrzn(sn, kep, 0, 99);
    return list_dump(sn, kep, st, end);
}

class ListE2E : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        ASSERT_FALSE(dir.path().empty());
    }
    // LIST from the main menu with `range` typed over the default.
    static void list(e2e::Tmux& t, const std::string& range) {
        // A fatal failure here returns from this helper only, so callers test HasFatalFailure()
        // before they go on.
        ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, "3", "Range to List. Enter a <esc> to cancel.", range));
    }
    TempDir dir;
    // Must stay declared after dir: members are built in declaration order, and this one needs the
    // directory's path.
    FakeLp lp{dir.path()};
};

TEST_F(ListE2E, FileAndPrinterGetTheSameTenSlots) {
    std::string job = dir.file("job");
    // The script keeps its arguments and its standard input in separate files, so each can be
    // compared alone.
    ASSERT_TRUE(lp.install("echo \"$@\" > '" + job + ".args'; cat > '" + job + "'\n"));
    write_file(dir.file("kepdata.dmp"), "earlier\n");
    // Placeholders depend on the moment they are made, so dumps from before and after the run are
    // both accepted.
    std::string before = placeholder_dump(0, 9);
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    list(t, "0-9pf");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(t.wait_for_row(22, DONE)) << t.dump();
    std::string after = placeholder_dump(0, 9);

    std::string dumped = read_file(dir.file("kepdata.dmp"));
    ASSERT_EQ(dumped.rfind("earlier\n", 0), 0u) << "the list file was not appended to";
    // "earlier\n" is 8 bytes; what remains is what LIST appended.
    dumped.erase(0, 8);
    EXPECT_TRUE(dumped == before || dumped == after) << dumped;
    EXPECT_EQ(read_file(job), dumped);
    EXPECT_EQ(read_file(job + ".args"), "-s\n");
    // Slots 0-9 were listed and are bright (15); 10-14 lie outside the range and stay normal (7).
    for (int i = 0; i < 15; i++)
        EXPECT_TRUE(t.attr_run(slot_col(i), slot_row(i), 5, i < 10 ? 15 : 7)) << "slot " << i << t.dump();
    EXPECT_EQ(t.row(9).substr(0, 5), "Sat40");

    ASSERT_NO_FATAL_FAILURE(e2e::end_pause(t));
    EXPECT_EQ(t.row(4), "Using kepdata.dmp as List file");
    EXPECT_TRUE(t.wait_attr(1, 4, 30, 15)) << "header line 4 is not bright\n" << t.dump();
    EXPECT_TRUE(t.attr_run(1, 3, 30, 7)) << "LIST changed no slot";
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
    // Listing leaves the slots unchanged, so quitting writes neither file.
    EXPECT_FALSE(file_exists(dir.file("stnmfile")));
    EXPECT_FALSE(file_exists(dir.file("kepfile")));
}

TEST_F(ListE2E, FailuresAreShownBeforeThePause) {
    // All input is read before the exit, so status 2 is the only printer failure.
    ASSERT_TRUE(lp.install("cat > /dev/null; exit 2\n"));
    // A regular file used as a directory makes opening plain/kepdata.dmp fail.
    write_file(dir.file("plain"), "not a directory");
    e2e::Tmux t(dir.path(), {"bulletin.txt", "stnmfile", "kepfile", "plain/kepdata.dmp"});
    ASSERT_TRUE(t.started());
    list(t, "0-9pf");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(t.wait_for_row(22, DONE)) << t.dump();
    // Below the grid, which stays whole.
    EXPECT_EQ(t.row(23), "Cannot Open file: plain/kepdata.dmp");
    EXPECT_EQ(t.row(24), "Cannot print: lp ended with status 2");
    EXPECT_EQ(t.row(9).substr(0, 5), "Sat40");
    ASSERT_NO_FATAL_FAILURE(e2e::end_pause(t));
    EXPECT_EQ(t.row(4), "Using plain/kepdata.dmp as List file");
    EXPECT_TRUE(t.attr_run(1, 4, 36, 7)) << "nothing was appended, yet header line 4 is bright";
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
    EXPECT_FALSE(file_exists(dir.file("kepdata.dmp")));
}

TEST_F(ListE2E, ViewerMovesWithTheTerminalKeys) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    list(t, "0-99");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(t.wait_for_row(22, "Cursor Keys to position, 0 to Exit")) << t.dump();
    EXPECT_EQ(t.row(2), "Sat  : 0");
    EXPECT_EQ(t.row(3), "Name : Sat00");
    EXPECT_EQ(t.row(13), "ERev : 33000");
    // Each key starts from the slot the previous one reached: 0, 10, 11, 99, 98, 0, so the order
    // matters.
    const struct {
        const char* key;
        const char* row2;
    } moves[] = {{"PageDown", "Sat  : 10"}, {"Down", "Sat  : 11"}, {"End", "Sat  : 99"},
                 {"Left", "Sat  : 98"},     {"Home", "Sat  : 0"},  {"PageUp", "Sat  : 0"}};
    for (auto& m : moves) {
        t.key(m.key);
        EXPECT_TRUE(t.wait_for_row(2, m.row2)) << m.key << t.dump();
    }
    t.key("Escape");
    ASSERT_TRUE(t.wait_for_row(22, e2e::MAIN_PROMPT)) << t.dump();
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
    // A range without letters opens the viewer and creates no list file.
    EXPECT_FALSE(file_exists(dir.file("kepdata.dmp")));
}

}  // namespace
