// The built program run without a terminal, as cron runs it: standard input
// from /dev/null, the report and the errors caught.
#include <gtest/gtest.h>

#include <string>

#include "app/run_orbmend.h"
#include "commands/bulletin_run.h"
#include "commands/commands.h"
#include "platform/clock.h"
#include "readers/scratch.h"
#include "support/harness.h"
#include "support/slotdata.h"

namespace {

// What the commands of these tests leave for the next.
session ss;

const char* const USAGE =
    "Usage: orbmend [-x] [bulletin.txt] [stnmfile kepfile]\n"
    "       -x = exit after one operation\n\n"
    "Without a screen:\n"
    "       orbmend --update[=RANGE] [OPTION]... [bulletin [namefile kepfile]]\n"
    "       orbmend --reload[=RANGE] [OPTION]... [bulletin [namefile kepfile]]\n"
    "       orbmend --list[=RANGE] [[bulletin] namefile kepfile]\n\n";

class Batch : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        ASSERT_FALSE(dir.path().empty());
    }
    // Zenora's files from the real samples: slots 0-29 from the TEXT/AMSAT
    // sample (with modes and frequencies), the rest from the NASA sample.
    void write_real_files() {
        reload(sample_path(), "0-99", '1');
        reload(std::string(ORBMEND_DATA_DIR) + "/sample-amsat-30.txt", "0-29", '2');
        write_names("stnmfile", znsn);
        write_keps("kepfile", znkep);
        reset_program_state();
    }
    static void reload(const std::string& bulletin, const char* range, char format) {
        std::snprintf(df.name, sizeof df.name, "%s", bulletin.c_str());
        std::snprintf(df.dname, sizeof df.dname, "%s", bulletin.c_str());
        run_command([] { doreload(ss); }, range, format);
    }
    TempDir dir;
};

TEST_F(Batch, HelpAndVersionGoToStandardOutput) {
    Ran v = run_orbmend({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.rfind("orbmend " ORBMEND_VERSION "\nCopyright (c) 2026 The Orbmend developers\n", 0), 0u) << v.out;
    EXPECT_NE(v.out.find("\nLicense: MIT (Expat) "), std::string::npos) << v.out;
    EXPECT_EQ(v.err, "");
    Ran h = run_orbmend({"--help"});
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.out.rfind("Usage: orbmend [-x]", 0), 0u) << h.out;
    EXPECT_NE(h.out.find("--update[=RANGE]"), std::string::npos);
    EXPECT_EQ(h.err, "");
}

// The complaint names the program, not the path it was started by.
TEST_F(Batch, UnknownOptionGivesTheUnchangedUsage) {
    const struct {
        const char *opt, *complaint;
    } cases[] = {{"--bogus", "orbmend: unrecognized option '--bogus'\n"}, {"-q", "orbmend: invalid option -- 'q'\n"}};
    for (auto& c : cases) {
        Ran r = run_orbmend({c.opt});
        EXPECT_EQ(r.status, 1) << c.opt;
        EXPECT_EQ(r.err, c.complaint + std::string(USAGE) + "Try 'orbmend --help' for more information.\n") << c.opt;
        EXPECT_EQ(r.out, "") << c.opt;
    }
}

// Without a batch command the program still wants its terminal, and touches nothing.
TEST_F(Batch, TheScreenStillNeedsATerminal) {
    Ran r = run_orbmend({});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orbmend: standard input and output must be a terminal\n");
    EXPECT_FALSE(file_exists("stnmfile"));
}

// --list prints what LIST f appends to the list file, byte for byte. The
// ages depend on the clock, so LIST f runs at each second the program may
// have seen.
TEST_F(Batch, ListPrintsWhatListFWrites) {
    write_real_files();
    for (const char* range : {"", "=3-40", "=9-7"}) {
        SCOPED_TRACE(range);
        int64_t before = clock_now();
        Ran r = run_orbmend({std::string("--list") + range});
        int64_t after = clock_now();
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        bool same = false;
        std::string listed;
        for (int64_t s = before; s <= after && !same; s++) {
            reset_program_state();
            clock_set_fixed(s);
            unlink("kepdata.dmp");
            ScriptConsole con;
            con.type("\b\b\b\b").type(*range ? range + 1 : "0-99").type("f\r ");
            dolist(ss);
            listed = read_file("kepdata.dmp");
            same = r.out == listed;
        }
        EXPECT_TRUE(same) << "--list printed:\n" << r.out << "\nLIST f wrote:\n" << listed;
        EXPECT_NE(r.out.find("Mode: "), std::string::npos);
    }
}

TEST_F(Batch, ListWritesNoFile) {
    write_real_files();
    std::string names = read_file("stnmfile"), keps = read_file("kepfile");
    Ran r = run_orbmend({"--list=0-9", "b.txt", "stnmfile", "kepfile"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nSat #9  Name: "), std::string::npos);
    EXPECT_EQ(r.out.find("\nSat #10 "), std::string::npos);
    EXPECT_FALSE(file_exists("kepdata.dmp"));
    // A list file has no place here: the name is refused, and no file made.
    Ran listfile = run_orbmend({"--list=0-9", "b.txt", "stnmfile", "kepfile", "out.dmp"});
    EXPECT_EQ(listfile.status, 1);
    EXPECT_EQ(listfile.out, "");
    EXPECT_FALSE(file_exists("out.dmp"));
    EXPECT_EQ(read_file("stnmfile"), names);
    EXPECT_EQ(read_file("kepfile"), keps);
}

// Names and texts from the files reach standard output, which may be a
// terminal, with their control bytes as '?'.
TEST_F(Batch, ListShowsControlBytesAsStandIns) {
    fill_distinct(znsn, znkep, "S");
    std::snprintf(znsn[2].name, sizeof znsn[2].name, "%s", "A\x1b[2J\a");
    std::snprintf(znkep[2].mode, sizeof znkep[2].mode, "%s", "B\r\n");
    write_names("stnmfile", znsn);
    write_keps("kepfile", znkep);
    Ran r = run_orbmend({"--list=2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("\nSat #2  Name: A?[2J?          ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\nMode: B??\n"), std::string::npos) << r.out;
}

TEST_F(Batch, OutputThatCannotBeWrittenFails) {
    fill_distinct(znsn, znkep, "S");
    write_names("stnmfile", znsn);
    write_keps("kepfile", znkep);
    Ran r = run_orbmend({"--list"}, "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orbmend: cannot write standard output: No space left on device\n");
}

}  // namespace
