#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/cmdline.h"
#include "support/harness.h"

namespace {

struct CmdRun {
    int exit_code = -1;  // -1: cmdline returned normally
    std::string err;
};

CmdRun run(std::vector<std::string> args) {
    args.insert(args.begin(), "orbmend");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    CmdRun r;
    testing::internal::CaptureStderr();
    try {
        cmdline(static_cast<int>(args.size()), argv.data());
    } catch (const ExitCalled& e) {
        r.exit_code = e.code;
    }
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

class Cmdline : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
};

TEST_F(Cmdline, PositionalNames) {
    const struct {
        std::vector<std::string> args;
        const char *d, *s, *k, *l;
        int xflag;
    } cases[] = {
        {{}, "bulletin.txt", "stnmfile", "kepfile", "kepdata.dmp", 1},
        {{"a.txt"}, "a.txt", "stnmfile", "kepfile", "kepdata.dmp", 1},
        {{"a.txt", "b"}, "a.txt", "stnmfile", "kepfile", "kepdata.dmp", 1},
        {{"a.txt", "n", "k"}, "a.txt", "n", "k", "kepdata.dmp", 1},
        {{"a.txt", "n", "k", "d.dmp", "extra"}, "a.txt", "n", "k", "d.dmp", 1},
        {{"a.txt", "-x"}, "a.txt", "stnmfile", "kepfile", "kepdata.dmp", 1},
        {{"-x"}, "bulletin.txt", "stnmfile", "kepfile", "kepdata.dmp", 0},
        {{"-xq", "-x", "b.txt"}, "b.txt", "stnmfile", "kepfile", "kepdata.dmp", 0},
        {{"-x", "a", "-n", "-k"}, "a", "-n", "-k", "kepdata.dmp", 0},
    };
    for (auto& c : cases) {
        reset_program_state();
        CmdRun r = run(c.args);
        EXPECT_EQ(r.exit_code, -1);
        EXPECT_STREQ(df.name, c.d);
        EXPECT_STREQ(sf.name, c.s);
        EXPECT_STREQ(kf.name, c.k);
        EXPECT_STREQ(lf.name, c.l);
        EXPECT_EQ(xflag, c.xflag);
        for (ifile* f : {&df, &sf, &kf, &lf}) EXPECT_STREQ(f->dname, f->name);
    }
}

TEST_F(Cmdline, BadOptionsGiveUsage) {
    for (const char* opt : {"-q", "-", "-X"}) {
        CmdRun r = run({opt, "a.txt"});
        EXPECT_EQ(r.exit_code, 1) << opt;
        EXPECT_EQ(r.err,
                  "Usage: orbmend [-x] [bulletin.txt] [stnmfile kepfile]\n"
                  "       -x = exit after one operation\n\n");
    }
}

TEST_F(Cmdline, LongNameIsRefusedNotCut) {
    std::string n64(64, 'a'), n65(65, 'b');
    CmdRun ok = run({n64});
    EXPECT_EQ(ok.exit_code, -1);
    EXPECT_EQ(std::string(df.name), n64);
    reset_program_state();
    CmdRun bad = run({"a", "n", n65});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.err.find(n65), std::string::npos);
    EXPECT_STREQ(kf.name, "kepfile");
}

TEST_F(Cmdline, EmptyNameIsRefused) {
    for (auto args : {std::vector<std::string>{""}, {"a", "", "k"}, {"a", "n", "k", ""}}) {
        reset_program_state();
        CmdRun r = run(args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find("empty file name"), std::string::npos);
    }
}

// The message shows a long name's control bytes as '?', as the exit report does.
TEST_F(Cmdline, LongNameIsShownWithStandIns) {
    std::string name = "\x1b[2J\x07" + std::string(70, 'n') + "\r";
    CmdRun r = run({name});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "orbmend: file name longer than 64 characters: ?[2J?" + std::string(70, 'n') + "?\n");
}

// One file, one role: the two files of the pair are two files, and neither
// is the bulletin or the list file, whether named alike, through a link, or
// by two ways to the same place.
TEST_F(Cmdline, AFileInTwoRolesIsRefused) {
    TempDir dir;
    write_file("b.tle", "1 bulletin\n");
    write_file("zn", "");
    ASSERT_EQ(symlink("zn", "zn-link"), 0);
    ASSERT_EQ(mkdir("sub", 0755), 0);
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"b.tle", "zn", "zn"}, "The satellite name file and the Kep file are the same file: zn"},
        {{"b.tle", "zn", "zn-link"}, "The satellite name file and the Kep file are the same file: zn, zn-link"},
        {{"b.tle", "new", "sub/../new"}, "The satellite name file and the Kep file are the same file: new, sub/../new"},
        {{"b.tle", "b.tle", "k"}, "The satellite name file and the bulletin are the same file: b.tle"},
        {{"zn", "n", "./zn"}, "The Kep file and the bulletin are the same file: ./zn, zn"},
        {{"b.tle", "n", "k", "n"}, "The satellite name file and the list file are the same file: n"},
        {{"b.tle", "n", "k", "k"}, "The Kep file and the list file are the same file: k"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        reset_program_state();
        CmdRun r = run(c.args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, std::string("orbmend: ") + c.message + "\n");
    }
    // Two files, and a list file that is the bulletin, are fine.
    for (auto args : {std::vector<std::string>{"b.tle", "zn", "k"}, {"b.tle", "n", "k", "b.tle"}}) {
        reset_program_state();
        EXPECT_EQ(run(args).exit_code, -1);
    }
}

}  // namespace
