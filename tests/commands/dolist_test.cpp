#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "platform/keys.h"
#include "shell/header.h"
#include "store/tables.h"
#include "support/fake_lp.h"
#include "support/fsfail.h"
#include "support/harness.h"
#include "support/list_dump.h"
#include "support/script_console.h"
#include "support/slotdata.h"

namespace {

// What the commands of these tests leave for the next.
session ss;

// Reference copy of what SetUp() writes to stnmfile and kepfile. Both the expected dumps and the
// expected grid are built from it, so it must stay equal to the files.
sat_name file_sn[NSLOTS];
kepfile file_kep[NSLOTS];

// The dump of slots st..end of the tables the files hold.
std::string expected_dump(int st, int end) { return list_dump(file_sn, file_kep, st, end); }

// type_range() sends four backspaces because the default range, "0-99", is four characters long.
// If that default changes length, the tests would type behind a leftover of it.
class List : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        setcursortype(CURSOR_HIDDEN);
        clock_set_fixed(1700000000);
        // Every slot gets a name of its own, such as FILE40 for slot 40, so that data taken from a
        // neighbouring slot cannot pass a check.
        fill_distinct(file_sn, file_kep, "FILE");
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
    }
    // Replaces the default range text with `range` and presses Enter.
    static void type_range(ScriptConsole& con, const char* range) { con.type("\b\b\b\b").type(range).type("\r"); }

    // The grid after a dump, whole whatever was reported below it: the range
    // bright, the rest in colour 7, all names from the files.
    static void expect_grid(int lo, int hi) {
        for (int i = 0; i < NSLOTS; i++) {
            // Sixteen characters and the terminator. The name is padded with blanks to the full
            // width of the cell, so remains of a longer text in the cell fail the comparison too.
            char cell[17];
            std::snprintf(cell, sizeof cell, "%-16s", file_sn[i].name);
            EXPECT_EQ(screen_text(slot_col(i), slot_row(i), 16), cell) << i;
            // With lo greater than hi no index meets the condition, so expect_grid(1, 0) demands a
            // grid without a bright slot.
            EXPECT_EQ(screen_attr_at(slot_col(i), slot_row(i)), i >= lo && i <= hi ? 15 : 7) << i;
        }
    }
    // As a member it is constructed before SetUp() writes its files and outlives the test body
    // with its consoles.
    TempDir dir;
};

TEST_F(List, FileDumpAppendsTheRange) {
    const struct {
        const char* range;
        int lo, hi;
    } cases[] = {{"0-99f", 0, 99}, {"3-1f", 1, 3}, {"0-9F", 0, 9}, {"5f", 5, 5}, {"99-0f", 0, 99}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.range);
        write_file("kepdata.dmp", "kept\n");
        lf.chflag = 0;
        ScriptConsole con;
        type_range(con, c.range);
        con.type("k");
        dolist(ss);
        EXPECT_TRUE(con.keys.empty());
        EXPECT_EQ(read_file("kepdata.dmp"), "kept\n" + expected_dump(c.lo, c.hi));
        EXPECT_EQ(lf.chflag, 1);
        EXPECT_EQ(lf.chan, nullptr);
        expect_grid(c.lo, c.hi);
        EXPECT_EQ(screen_line(9).substr(0, 6), "FILE40");
        EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
        EXPECT_EQ(screen().attr, 7);
        EXPECT_EQ(con.bells, 0);
    }
    // LIST changes no slot.
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(kf.chflag, 0);
    pheader(1);
    EXPECT_EQ(screen_attr_at(1, 4), 15) << "header line 4 shows the appended list file";
    EXPECT_EQ(screen_attr_at(1, 3), 7);
}

TEST_F(List, MissingFilesListPlaceholders) {
    unlink("stnmfile");
    unlink("kepfile");
    ScriptConsole con;
    type_range(con, "0-1f");
    con.type("k");
    dolist(ss);
    std::string text = read_file("kepdata.dmp");
    EXPECT_EQ(text.rfind("\nSat #0  Name: Sat00             Id: IDSAT00             \n", 0), 0u) << text;
    EXPECT_NE(text.find("\nSat #1  Name: Sat01 "), std::string::npos);
    EXPECT_FALSE(file_exists("stnmfile"));
    EXPECT_EQ(sf.chflag, 0);
}

TEST_F(List, RangeAboveTheSlotsWritesNothing) {
    FakeLp lp(dir.path());
    ASSERT_TRUE(lp.install("cat > job\n"));
    ScriptConsole con;
    type_range(con, "150pf");
    con.type("k");
    dolist(ss);
    EXPECT_EQ(read_file("kepdata.dmp"), "");
    EXPECT_EQ(lf.chflag, 0);
    EXPECT_FALSE(file_exists("job")) << "a print job was started for nothing";
    expect_grid(1, 0);
    EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
}

TEST_F(List, ListFileThatCannotBeOpenedIsReported) {
    write_file("plain", "x");
    for (const char* name : {"nodir/kepdata.dmp", "plain/kepdata.dmp"}) {
        SCOPED_TRACE(name);
        std::snprintf(lf.name, sizeof lf.name, "%s", name);
        ScriptConsole con;
        type_range(con, "0-9f");
        con.type("k");
        dolist(ss);
        EXPECT_TRUE(con.keys.empty());
        EXPECT_EQ(screen_line(23), std::string("Cannot Open file: ") + name);
        EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
        EXPECT_EQ(lf.chflag, 0);
        EXPECT_EQ(lf.chan, nullptr);
        expect_grid(0, 9);
    }
}

TEST_F(List, ListFileThatCannotBeWrittenIsReported) {
    write_file("kepdata.dmp", "before\n");
    ScriptConsole con;
    type_range(con, "0-9f");
    con.type("k");
    {
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.ok());
        dolist(ss);
    }
    EXPECT_EQ(screen_line(23), "Cannot write file: kepdata.dmp");
    EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
    expect_grid(0, 9);
    EXPECT_EQ(lf.chan, nullptr);
}

// A pipe, a device or a directory as the list file is never opened: LIST f
// cannot hang on a pipe that nobody reads.
TEST_F(List, ListFileThatIsNotARegularFileIsRefused) {
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    ASSERT_EQ(mkdir("dir", 0755), 0);
    ASSERT_EQ(symlink("/dev/null", "null"), 0);
    for (const char* name : {"fifo", "dir", "null"}) {
        SCOPED_TRACE(name);
        std::snprintf(lf.name, sizeof lf.name, "%s", name);
        ScriptConsole con;
        type_range(con, "0-9f");
        con.type("k");
        dolist(ss);
        EXPECT_TRUE(con.keys.empty());
        EXPECT_EQ(screen_line(23), std::string("Not a regular file: ") + name);
        EXPECT_EQ(lf.chflag, 0);
        EXPECT_EQ(lf.chan, nullptr);
    }
}

// Root never appends through a link that another user planted to a file
// not that user's; the user's link to the user's own file is followed.
TEST_F(List, RootDoesNotAppendThroughAnotherUsersLink) {
    if (geteuid() != 0) GTEST_SKIP() << "only root follows another user's links here";
    write_file("system-file", "root's file\n");
    write_file("users-file", "");
    ASSERT_EQ(chown("users-file", NOBODY, NOBODY), 0);
    const struct {
        const char* target;
        bool refused;
    } cases[] = {{"system-file", true}, {"users-file", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.target);
        unlink("list");
        ASSERT_EQ(symlink(c.target, "list"), 0);
        ASSERT_EQ(lchown("list", NOBODY, NOBODY), 0);
        std::snprintf(lf.name, sizeof lf.name, "%s", "list");
        ScriptConsole con;
        type_range(con, "0-9f");
        con.type("k");
        dolist(ss);
        EXPECT_TRUE(con.keys.empty());
        if (c.refused) {
            EXPECT_EQ(screen_line(23), "Not writing through a link owned by another user: list");
            EXPECT_EQ(read_file("system-file"), "root's file\n");
        } else {
            EXPECT_EQ(screen_line(23), "");
            EXPECT_EQ(read_file("users-file"), expected_dump(0, 9));
        }
    }
}

TEST_F(List, FileNameIsShownWithStandIns) {
    std::snprintf(lf.name, sizeof lf.name, "%s", "nodir/a\r\nb\x07");
    ScriptConsole con;
    type_range(con, "0f");
    con.type("k");
    dolist(ss);
    EXPECT_EQ(screen_line(23), "Cannot Open file: nodir/a??b?");
    EXPECT_EQ(con.bells, 0);
}

TEST_F(List, PrinterGetsTheSameTextAsTheFile) {
    FakeLp lp(dir.path());
    ASSERT_TRUE(lp.install("echo \"$@\" >> args; cat >> job\n"));
    const struct {
        const char* range;
        int lo, hi;
        bool file;
    } cases[] = {{"0-9pf", 0, 9, true},          {"0-9P", 0, 9, false},   {"7-4p", 4, 7, false},
                 {"98-9p", 9, 98, false},        {"0-99fp", 0, 99, true}, {"10-20 fp", 10, 20, true},
                 {"10 - 20  f  p", 10, 20, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.range);
        unlink("job");
        unlink("args");
        unlink("kepdata.dmp");
        ScriptConsole con;
        type_range(con, c.range);
        con.type("k");
        ss.told = notice{};
        dolist(ss);
        EXPECT_TRUE(con.keys.empty());
        // What it did is told on the next main menu.
        const std::string n = std::to_string(c.hi - c.lo + 1);
        EXPECT_STREQ(ss.told.text,
                     c.file ? ("Appended " + n + " slots to kepdata.dmp and sent them to the printer").c_str()
                            : ("Sent " + n + " slots to the printer").c_str());
        EXPECT_EQ(read_file("job"), expected_dump(c.lo, c.hi));
        EXPECT_EQ(read_file("args"), "-s\n") << "one job, started as lp -s";
        EXPECT_EQ(file_exists("kepdata.dmp"), c.file);
        if (c.file) {
            EXPECT_EQ(read_file("kepdata.dmp"), read_file("job"));
        }
        EXPECT_EQ(screen_line(9).substr(0, 6), "FILE40");
        expect_grid(c.lo, c.hi);
        EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
        EXPECT_EQ(screen_line(23), "");  // nothing to report
        EXPECT_EQ(screen_line(24), "");
    }
}

TEST_F(List, PrinterFailureIsReported) {
    const struct {
        const char* what;
        const char* body;  // null: no lp on PATH
        const char* line;
    } cases[] = {
        {"reason", "cat > /dev/null; echo 'lp: Error - No default destination' >&2; exit 1\n",
         "Cannot print: lp: Error - No default destination"},
        {"silent", "cat > /dev/null; exit 1\n", "Cannot print: lp ended with status 1"},
        {"missing", nullptr, "Cannot print: lp: No such file or directory"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string home = dir.file(c.what);
        ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
        FakeLp lp(home);
        if (c.body) {
            ASSERT_TRUE(lp.install(c.body));
        } else {
            lp.remove_from_path();
        }
        ScriptConsole con;
        type_range(con, "0-9p");
        con.type("k");
        ss.told = notice{};
        dolist(ss);
        EXPECT_TRUE(con.keys.empty());
        EXPECT_STREQ(ss.told.text, "") << "nothing was sent";
        EXPECT_EQ(screen_line(23), c.line);
        expect_grid(0, 9);
        EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
        EXPECT_EQ(lf.chflag, 0);
    }
}

TEST_F(List, BothFailuresStandOneBelowTheOther) {
    FakeLp lp(dir.path());
    lp.remove_from_path();
    std::snprintf(lf.name, sizeof lf.name, "%s", "nodir/x");
    ScriptConsole con;
    type_range(con, "0-9pf");
    con.type("k");
    dolist(ss);
    EXPECT_EQ(screen_line(23), "Cannot Open file: nodir/x");
    EXPECT_EQ(screen_line(24), "Cannot print: lp: No such file or directory");
    expect_grid(0, 9);
}

TEST_F(List, WithoutLettersTheViewerRuns) {
    const struct {
        const char* range;
        std::vector<int> keys;  // after the range; the last one leaves the viewer
        int shown;              // slot on the screen when the last key is read
    } cases[] = {
        {"0-99", {K_ESC}, 0},
        {"5", {0, SC_DOWN, 0, SC_PGDN, K_ENTER}, 5},
        {"20-10", {0, SC_END, '0'}, 20},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.range);
        ScriptConsole con;
        type_range(con, c.range);
        for (int k : c.keys) con.key(k);
        dolist(ss);  // no pause follows: a read past the script would throw
        EXPECT_TRUE(con.keys.empty());
        ASSERT_FALSE(con.snaps.empty());
        EXPECT_EQ(snap_line(con.snaps.back(), 2), "Sat  : " + std::to_string(c.shown));
        char name[32];
        std::snprintf(name, sizeof name, "Name : FILE%02d", c.shown);
        EXPECT_EQ(snap_line(con.snaps.back(), 3), name);
        for (int r = 1; r <= SCR_ROWS; r++) EXPECT_EQ(screen_line(r), "") << "row " << r;
        EXPECT_FALSE(file_exists("kepdata.dmp"));
        EXPECT_EQ(lf.chflag, 0);
    }
}

TEST_F(List, PromptAndCancel) {
    {
        ScriptConsole con;
        EXPECT_THROW(dolist(ss), ScriptExhausted);
        EXPECT_EQ(screen_line(6), "Range to List. Enter a <esc> to cancel. Enter f for file dump, p for printer");
        EXPECT_EQ(screen_line(7), "0-99");
    }
    for (std::vector<int> keys : {std::vector<int>{'f', K_ESC}, std::vector<int>{8, 8, 8, 8, 'f', K_ENTER}}) {
        ScriptConsole con;
        for (int k : keys) con.key(k);
        dolist(ss);
        EXPECT_TRUE(con.keys.empty());
        EXPECT_EQ(znsn[0].name[0], '\0') << "nothing loaded";
        EXPECT_FALSE(file_exists("kepdata.dmp"));
        EXPECT_EQ(screen_line(22), "");
    }
}

}  // namespace
