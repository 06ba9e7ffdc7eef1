#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/cmdline.h"
#include "support/harness.h"

namespace {

struct CmdRun {
    int exit_code = -1;  // -1: cmdline returned normally
    std::string out, err;
    batchrun batch{};
};

CmdRun run(std::vector<std::string> args) {
    args.insert(args.begin(), "orbmend");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    CmdRun r;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        r.batch = cmdline(static_cast<int>(args.size()), argv.data());
    } catch (const ExitCalled& e) {
        r.exit_code = e.code;
    }
    r.err = testing::internal::GetCapturedStderr();
    r.out = testing::internal::GetCapturedStdout();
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
        {{"-x", "--", "-n"}, "-n", "stnmfile", "kepfile", "kepdata.dmp", 0},
        {{"--", "-"}, "-", "stnmfile", "kepfile", "kepdata.dmp", 1},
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
    const std::vector<std::string> cases[] = {{"-q", "a.txt"},         {"-", "a.txt"},
                                              {"-X", "a.txt"},         {"-x", "-q", "a.txt"},
                                              {"--foo", "a.txt"},      {"--update-all", "a.txt"},
                                              {"--help=1", "a.txt"},   {"--dry-run=yes", "--update"},
                                              {"--update", "--format"}};
    for (auto& args : cases) {
        reset_program_state();
        CmdRun r = run(args);
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err,
                  "Usage: orbmend [-x] [bulletin.txt] [stnmfile kepfile]\n"
                  "       -x = exit after one operation\n\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Cmdline, BatchCommands) {
    const struct {
        std::vector<std::string> args;
        BatchMode mode;
        const char* range;
        int format;
        bool dry_run;
        const char *d, *s, *k;
    } cases[] = {
        {{}, BATCH_NONE, "0-99", FORMAT_AUTO, false, "bulletin.txt", "stnmfile", "kepfile"},
        {{"--update"}, BATCH_UPDATE, "0-99", FORMAT_AUTO, false, "bulletin.txt", "stnmfile", "kepfile"},
        {{"--update=5-9", "--format=nasa", "--dry-run", "b.tle", "n", "k"},
         BATCH_UPDATE,
         "5-9",
         FORMAT_NASA,
         true,
         "b.tle",
         "n",
         "k"},
        {{"--format", "amsat", "--reload=0-99i", "a.txt"},
         BATCH_RELOAD,
         "0-99i",
         FORMAT_TEXT,
         false,
         "a.txt",
         "stnmfile",
         "kepfile"},
        {{"--reload", "--format=auto"},
         BATCH_RELOAD,
         "0-99",
         FORMAT_AUTO,
         false,
         "bulletin.txt",
         "stnmfile",
         "kepfile"},
        {{"-x", "--list=3", "b", "n", "k"}, BATCH_LIST, "3", FORMAT_AUTO, false, "b", "n", "k"},
        // An abbreviation that says which option it is; the range is not a name.
        {{"--up", "0-9"}, BATCH_UPDATE, "0-99", FORMAT_AUTO, false, "0-9", "stnmfile", "kepfile"},
        {{"--dry", "--update=7", "--update=8"},
         BATCH_UPDATE,
         "8",
         FORMAT_AUTO,
         true,
         "bulletin.txt",
         "stnmfile",
         "kepfile"},
        // Options stop at the first name, as -x always did.
        {{"b", "--update"}, BATCH_NONE, "0-99", FORMAT_AUTO, false, "b", "stnmfile", "kepfile"},
    };
    for (auto& c : cases) {
        reset_program_state();
        CmdRun r = run(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(r.exit_code, -1) << r.err;
        EXPECT_EQ(r.batch.mode, c.mode);
        EXPECT_STREQ(r.batch.range, c.range);
        EXPECT_EQ(r.batch.format, c.format);
        EXPECT_EQ(r.batch.dry_run, c.dry_run);
        EXPECT_STREQ(df.name, c.d);
        EXPECT_STREQ(sf.name, c.s);
        EXPECT_STREQ(kf.name, c.k);
    }
}

// --select names the file of the objects that --reload copies.
TEST_F(Cmdline, SelectFileOfReload) {
    const struct {
        std::vector<std::string> args;
        int exit_code;
        std::string select;
        const char* err;
    } cases[] = {
        {{"--reload=5-9", "--select=want.txt", "b.tle"}, -1, "want.txt", ""},
        {{"--sel", "w", "--reload"}, -1, "w", ""},
        {{"--reload"}, -1, "", ""},
        {{"--reload", "--select=" + std::string(64, 's')}, -1, std::string(64, 's'), ""},
        {{"--reload", "--select=" + std::string(65, 's')}, 1, "", "file name longer than 64 characters"},
        {{"--update", "--select=w"}, 1, "", "--select goes with --reload"},
        {{"--select=w"}, 1, "", "--select goes with --reload"},
        {{"--reload", "--select="}, 1, "", "--select takes the name of a file"},
    };
    for (auto& c : cases) {
        reset_program_state();
        CmdRun r = run(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        if (c.exit_code < 0) {
            EXPECT_EQ(std::string(r.batch.select), c.select);
            EXPECT_EQ(r.batch.mode, BATCH_RELOAD);
        }
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

TEST_F(Cmdline, MisusedBatchOptionsSayWhy) {
    const struct {
        std::vector<std::string> args;
        const char* why;
    } cases[] = {
        {{"--update", "--list"}, "exclude each other"},
        {{"--reload=1", "--update=2"}, "exclude each other"},
        {{"--update", "--format=tle"}, "--format takes nasa, amsat or auto"},
        {{"--update", "--format=NASA"}, "--format takes nasa, amsat or auto"},
        {{"--dry-run"}, "go with --update or --reload"},
        {{"--list", "--format=nasa"}, "go with --update or --reload"},
        {{"--list", "--dry-run"}, "go with --update or --reload"},
        {{"--update=x"}, "a range begins with a slot number, such as 0-99: 'x'"},
        {{"--update="}, "a range begins with a slot number"},
        {{"--list=-5"}, "a range begins with a slot number"},
        {{"--reload=i0-99"}, "a range begins with a slot number"},
        {{"--list=\x1b[2J"}, "'?[2J'"},
        {{"--list=" + std::string(81, '1')}, "a range begins with a slot number"},
    };
    for (auto& c : cases) {
        reset_program_state();
        CmdRun r = run(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err.rfind("orbmend: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Try 'orbmend --help'"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Cmdline, HelpAndVersionGoToStandardOutput) {
    CmdRun v = run({"--version", "--foo"});
    EXPECT_EQ(v.exit_code, 0);
    EXPECT_EQ(v.out, "orbmend " ORBMEND_VERSION "\n");
    EXPECT_EQ(v.err, "");

    CmdRun h = run({"-x", "--help", "a.txt"});
    EXPECT_EQ(h.exit_code, 0);
    EXPECT_EQ(h.err, "");
    EXPECT_EQ(h.out.rfind("Usage: orbmend [-x] [bulletin [namefile kepfile [listfile]]]\n", 0), 0u) << h.out;
    for (const char* opt :
         {"  -x ", "  --update[=RANGE] ", "  --reload[=RANGE] ", "  --list[=RANGE] ", "  --format=FORMAT ",
          "  --dry-run ", "  --select=FILE ", "  --help ", "  --version ", "Exit status: 0"})
        EXPECT_NE(h.out.find(opt), std::string::npos) << opt;
    size_t width = 0;
    for (size_t at = 0, nl; (nl = h.out.find('\n', at)) != std::string::npos; at = nl + 1)
        width = std::max(width, nl - at);
    EXPECT_LE(width, 80u) << "a line of the help is wider than a terminal";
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
