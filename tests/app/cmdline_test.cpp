/*
 * Runs the command line parser in process on tables of argument lists and checks what it leaves:
 * the names in the global file records, xflag, the returned batchrun, the exit status and the text
 * on both output streams. The tests go through one helper, which turns an exit inside the parser
 * into a field of its result, so a refused command line doesn't end the test program. The file
 * records and xflag outlive a call, so the program state is reset between runs, or one row's names
 * would show up in the next. Accepted rows are judged by the globals and the batchrun, refused
 * ones mainly by the message on standard error.
 */
#include <gtest/gtest.h>

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/cmdline.h"
#include "support/harness.h"

namespace {

// The outcome of one run. The value -1 can't be confused with the statuses 0 and 1 that the tests
// expect of an exit. After an exit, batch keeps its zeroed start value, because the assignment
// from cmdline never took place.
struct CmdRun {
    int exit_code = -1;  // -1: cmdline returned normally
    std::string out, err;
    batchrun batch{};
};

// Takes the arguments by value, since argv needs writable strings that live as long as the call.
// ExitCalled carries the status out of an exit; the catch lies before the captures are read, so
// both streams are given back whichever way cmdline ends.
CmdRun run(std::vector<std::string> args) {
    // The program name goes in before any pointer is taken: inserting moves the strings, and
    // pointers collected earlier would dangle.
    args.insert(args.begin(), "orbmend");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // The closing null pointer is what argv[argc] must be. The count passed below comes from args,
    // so it leaves the null out.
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

// Names fill the bulletin, the pair and the list file in that order, and those not given keep
// their defaults. The pair is taken whole or not at all: with "a.txt b" the lone b is dropped and
// stnmfile stays. A fifth name is dropped too. Options end at the first name, so in "a.txt -x" the
// -x is such a lone second name and xflag stays 1.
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
        // After a name every argument is a name, a batch option's too.
        {{"a", "--update", "k", "--dry-run", "-"}, "a", "--update", "k", "--dry-run", 1},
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
        // Both name fields must agree after parsing, for names given and for defaults alike.
        for (ifile* f : {&df, &sf, &kf, &lf}) EXPECT_STREQ(f->dname, f->name);
    }
}

// A bad option names itself first, worded as getopt words it, then the
// usage as it always was, then where to find more.
TEST_F(Cmdline, BadOptionsGiveUsage) {
    // A lone "-" is refused where an option could still stand, and also as one of the pair after
    // --update; elsewhere "--" before it, or its place as the batch bulletin, makes it a name. A
    // shortened --vers is reported under its full name, while --update-all, longer than the
    // option, matches nothing. Control bytes come out as '?'.
    const struct {
        std::vector<std::string> args;
        const char* complaint;
    } cases[] = {
        {{"-q", "a.txt"}, "invalid option -- 'q'"},
        {{"-", "a.txt"}, "invalid option '-'"},
        {{"-X", "a.txt"}, "invalid option -- 'X'"},
        {{"-x", "-q", "a.txt"}, "invalid option -- 'q'"},
        {{"-\x1b"}, "invalid option -- '?'"},
        {{"--foo", "a.txt"}, "unrecognized option '--foo'"},
        {{"--bogus=1"}, "unrecognized option '--bogus=1'"},
        {{"--\x1b[2J"}, "unrecognized option '--?[2J'"},
        {{"--update-all", "a.txt"}, "unrecognized option '--update-all'"},
        {{"--help=1", "a.txt"}, "option '--help' doesn't allow an argument"},
        {{"--vers=1"}, "option '--version' doesn't allow an argument"},
        {{"--dry-run=yes", "--update"}, "option '--dry-run' doesn't allow an argument"},
        {{"--update", "--format"}, "option '--format' requires an argument"},
        {{"--update", "b", "-", "k"}, "invalid option '-'"},
        {{"--reload", "b", "n", "k", "-q"}, "invalid option -- 'q'"},
    };
    for (auto& c : cases) {
        reset_program_state();
        CmdRun r = run(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(r.exit_code, 1);
        // The whole of standard error is compared, so a change of one blank in the usage text
        // fails every row.
        EXPECT_EQ(r.err, std::string("orbmend: ") + c.complaint +
                             "\n"
                             "Usage: orbmend [-x] [bulletin.txt] [stnmfile kepfile]\n"
                             "       -x = exit after one operation\n\n"
                             "Without a screen:\n"
                             "       orbmend --update[=RANGE] [OPTION]... [bulletin [namefile kepfile]]\n"
                             "       orbmend --reload[=RANGE] [OPTION]... [bulletin [namefile kepfile]]\n"
                             "       orbmend --list[=RANGE] [[bulletin] namefile kepfile]\n\n"
                             "Try 'orbmend --help' for more information.\n");
        // Standard output stays empty, so a complaint can't end up in output that is piped onward.
        EXPECT_EQ(r.out, "");
    }
}

// The range is kept as the text that was typed, and is 0-99 when the option has none. A null
// format means auto, whether asked for or left out. The same command given twice is accepted and
// the last range wins: --update=7 --update=8 leaves "8". A range is bound to its option by "=", so
// in "--up 0-9" the second word becomes the bulletin.
TEST_F(Cmdline, BatchCommands) {
    const struct {
        std::vector<std::string> args;
        BatchMode mode;
        const char* range;
        const bformat* format;
        bool dry_run;
        const char *d, *s, *k;
    } cases[] = {
        {{}, BATCH_NONE, "0-99", nullptr, false, "bulletin.txt", "stnmfile", "kepfile"},
        {{"--update"}, BATCH_UPDATE, "0-99", nullptr, false, "bulletin.txt", "stnmfile", "kepfile"},
        {{"--update=5-9", "--format=nasa", "--dry-run", "b.tle", "n", "k"},
         BATCH_UPDATE,
         "5-9",
         format_named("nasa"),
         true,
         "b.tle",
         "n",
         "k"},
        {{"--format", "amsat", "--reload=0-99i", "a.txt"},
         BATCH_RELOAD,
         "0-99i",
         format_named("amsat"),
         false,
         "a.txt",
         "stnmfile",
         "kepfile"},
        {{"--reload", "--format=auto"}, BATCH_RELOAD, "0-99", nullptr, false, "bulletin.txt", "stnmfile", "kepfile"},
        {{"-x", "--list=3", "b", "n", "k"}, BATCH_LIST, "3", nullptr, false, "b", "n", "k"},
        // --list reads no bulletin: two names are the pair.
        {{"--list=99-0", "n", "k"}, BATCH_LIST, "99-0", nullptr, false, "bulletin.txt", "n", "k"},
        // Blanks around the numbers, and RELOAD's i in either case.
        {{"--update= 10 - 20 "}, BATCH_UPDATE, " 10 - 20 ", nullptr, false, "bulletin.txt", "stnmfile", "kepfile"},
        {{"--reload=0-9 I"}, BATCH_RELOAD, "0-9 I", nullptr, false, "bulletin.txt", "stnmfile", "kepfile"},
        // An abbreviation that says which option it is; the range is not a name.
        {{"--up", "0-9"}, BATCH_UPDATE, "0-99", nullptr, false, "0-9", "stnmfile", "kepfile"},
        {{"--dry", "--update=7", "--update=8"},
         BATCH_UPDATE,
         "8",
         nullptr,
         true,
         "bulletin.txt",
         "stnmfile",
         "kepfile"},
        // Options stop at the first name, as -x always did.
        {{"b", "--update"}, BATCH_NONE, "0-99", nullptr, false, "b", "stnmfile", "kepfile"},
        // Once a batch command is asked for, options may follow the names.
        {{"--update", "b.tle", "n", "k", "--dry-run"}, BATCH_UPDATE, "0-99", nullptr, true, "b.tle", "n", "k"},
        {{"--reload", "a", "--format=amsat", "n", "-x", "k", "--reload=3"},
         BATCH_RELOAD,
         "3",
         format_named("amsat"),
         false,
         "a",
         "n",
         "k"},
        // "--" still ends the options; "-" is standard input.
        {{"--list", "--", "--dry-run", "-n", "-k"}, BATCH_LIST, "0-99", nullptr, false, "--dry-run", "-n", "-k"},
        {{"--update", "-"}, BATCH_UPDATE, "0-99", nullptr, false, "-", "stnmfile", "kepfile"},
        {{"--update", "-", "n", "k", "--dry-run"}, BATCH_UPDATE, "0-99", nullptr, true, "-", "n", "k"},
    };
    for (auto& c : cases) {
        reset_program_state();
        CmdRun r = run(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(r.exit_code, -1) << r.err;
        EXPECT_EQ(r.batch.mode, c.mode);
        EXPECT_STREQ(r.batch.range, c.range);
        // Formats are compared by address, which relies on format_named giving the same pointer
        // for the same name at each call.
        EXPECT_EQ(r.batch.format, c.format);
        EXPECT_EQ(r.batch.dry_run, c.dry_run);
        EXPECT_STREQ(df.name, c.d);
        EXPECT_STREQ(sf.name, c.s);
        EXPECT_STREQ(kf.name, c.k);
    }
}

// --select names the file of the objects that --reload copies.
TEST_F(Cmdline, SelectFileOfReload) {
    // The limit is 64 characters: 64 are taken, 65 refused. "--sel w --reload" is accepted, so
    // whether --select has its --reload can be decided only after all options have been read, not
    // when --select is met.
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
        // A refused run returns no batchrun, so select and mode are looked at only where cmdline
        // came back.
        if (c.exit_code < 0) {
            EXPECT_EQ(std::string(r.batch.select), c.select);
            EXPECT_EQ(r.batch.mode, BATCH_RELOAD);
        }
        // Accepted rows have an empty err, which find matches at position 0; this line therefore
        // tells something only about refused rows.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

// Each row is refused with status 1, and why is a part of the message that sets its cause apart.
// Some rows are near misses of accepted ones: 0-99i is a range for --reload but not for --update,
// --list=99-0 is accepted while 99-100 is not, and --update alone means 0-99 while "--update=" is
// an error. Names are counted across options, so "b --dry-run n" is a bulletin and half a pair.
TEST_F(Cmdline, MisusedBatchOptionsSayWhy) {
    const struct {
        std::vector<std::string> args;
        const char* why;
    } cases[] = {
        {{"--update", "--list"}, "exclude each other"},
        {{"--reload=1", "--update=2"}, "exclude each other"},
        {{"--update", "--format=tle"}, "--format takes nasa, amsat, omm or auto"},
        {{"--update", "--format=NASA"}, "--format takes nasa, amsat, omm or auto"},
        {{"--dry-run"}, "go with --update or --reload"},
        {{"--list", "--format=nasa"}, "go with --update or --reload"},
        {{"--list", "--dry-run"}, "go with --update or --reload"},
        {{"--update=x"}, "a range begins with a slot number, such as 0-99: 'x'"},
        {{"--update="}, "a range begins with a slot number"},
        {{"--list=-5"}, "a range begins with a slot number"},
        {{"--reload=i0-99"}, "a range begins with a slot number"},
        {{"--list=\x1b[2J"}, "'?[2J'"},
        {{"--list=" + std::string(81, '1')}, "a range begins with a slot number"},
        // A bulletin and the pair at most, and the pair whole.
        {{"--update", "b", "n", "k", "list.dmp"}, "take at most a bulletin and the pair"},
        {{"--reload", "b", "n", "k", "list.dmp", "--dry-run"}, "take at most a bulletin and the pair"},
        {{"--reload", "b", "n"}, "go together"},
        // A range beyond the slots is no range cut short.
        {{"--update=0-999"}, "the range '0-999' goes beyond slot 99"},
        {{"--reload=100i"}, "the range '100i' goes beyond slot 99"},
        {{"--list=99-100"}, "the range '99-100' goes beyond slot 99"},
        {{"--reload=150", "--select=w"}, "the range '150' goes beyond slot 99"},
        // A typo between or after the numbers would act on other slots than those meant.
        {{"--update=1O-20"}, "a range is one or two slot numbers, such as 0-99 or 5: '1O-20'"},
        {{"--update=10-2O"}, "a range is one or two slot numbers"},
        {{"--reload=0-9z"}, "such as 0-99 or 5, then i or not: '0-9z'"},
        {{"--update=0-99i"}, "a range is one or two slot numbers"},
        {{"--list=3-4-5"}, "a range is one or two slot numbers"},
        {{"--list=5-"}, "a range is one or two slot numbers"},
        {{"--update=0..99"}, "a range is one or two slot numbers"},
        {{"--update", "b", "--dry-run", "n"}, "go together"},
    };
    for (auto& c : cases) {
        reset_program_state();
        CmdRun r = run(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(r.exit_code, 1);
        // Searching backwards from position 0 can match only at the very start, so this asks for a
        // prefix.
        EXPECT_EQ(r.err.rfind("orbmend: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Try 'orbmend --help'"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Cmdline, HelpAndVersionGoToStandardOutput) {
    const std::string version_text = "orbmend " ORBMEND_VERSION
                                     "\n"
                                     "Copyright (c) 2026 The Orbmend developers\n"
                                     "License: MIT (Expat) <https://opensource.org/licenses/MIT>.\n"
                                     "This is free software: you are free to change and redistribute it.\n"
                                     "There is NO WARRANTY, to the extent permitted by law.\n";
    // The first entry spells out its type because the bare braces after it give the compiler
    // nothing to deduce from. The rows also show that parsing ends at the version option: neither
    // --foo nor the q of -Vq after it is complained about.
    for (auto args : {std::vector<std::string>{"--version", "--foo"}, {"-V"}, {"-x", "-Vq"}, {"--vers"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        reset_program_state();
        CmdRun v = run(args);
        EXPECT_EQ(v.exit_code, 0);
        EXPECT_EQ(v.out, version_text);
        EXPECT_EQ(v.err, "");
    }

    std::string help_text;
    for (auto args : {std::vector<std::string>{"-x", "--help", "a.txt"}, {"-h"}, {"-hq"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        reset_program_state();
        CmdRun h = run(args);
        EXPECT_EQ(h.exit_code, 0);
        EXPECT_EQ(h.err, "");
        // The first spelling's output becomes the yardstick for the others.
        if (help_text.empty()) help_text = h.out;
        EXPECT_EQ(h.out, help_text) << "-h and --help differ";
    }
    EXPECT_EQ(help_text.rfind("Usage: orbmend [-x] [bulletin [namefile kepfile [listfile]]]\n", 0), 0u) << help_text;
    // The two blanks before each option and the one after it tie the match to the option's own
    // entry, not to a mention within a sentence.
    for (const char* opt :
         {"  -x ", "  --update[=RANGE] ", "  --reload[=RANGE] ", "  --list[=RANGE] ", "  --format=FORMAT ",
          "  --dry-run ", "  --select=FILE ", "  -h, --help ", "  -V, --version ", "Exit status: 0"})
        EXPECT_NE(help_text.find(opt), std::string::npos) << opt;
    size_t width = 0;
    // Measures each line without its newline: "ab\ncde\n" gives 2 - 0 = 2, then 6 - 3 = 3, so
    // width ends at 3.
    for (size_t at = 0, nl; (nl = help_text.find('\n', at)) != std::string::npos; at = nl + 1)
        width = std::max(width, nl - at);
    EXPECT_LE(width, 80u) << "a line of the help is wider than a terminal";
}

// The lines of a text, each ended by '\n'.
// Every option of the table is told by --help: a line that begins with it,
// what it does from column 22, and its further lines under that. And the
// command line takes it, by its name and by its letter.
TEST_F(Cmdline, EveryOptionIsToldAndTaken) {
    // The help text is fetched once and then searched for each entry of the option table, so an
    // option added to the table but missing from the help fails here.
    const std::vector<std::string> lines = text_lines(run({"--help"}).out);
    for (const cmdoption& o : cmdoptions()) {
        const std::string letter = o.letter ? std::string("-") + o.letter : "";
        const std::string name = o.name ? std::string("--") + o.name : "";
        SCOPED_TRACE(letter + " " + name);
        // A help line begins with the letter where there is one, otherwise with the long name.
        const std::string starts = "  " + (o.letter ? letter : name);
        auto at =
            std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(starts, 0) == 0; });
        // The newline is added because text_lines expects each line to end in one, and the table's
        // help text is given without the last.
        const std::vector<std::string> what = text_lines(std::string(o.help) + "\n");
        // This also covers an option that was not found: at is then the end, the distance is 0,
        // and the test stops before at is dereferenced.
        ASSERT_GE(lines.end() - at, static_cast<long>(what.size()));
        EXPECT_NE(at->find(name), std::string::npos) << *at;
        // Index 20 is the blank before the text and index 21 its first character, which is column
        // 22 counted from 1.
        EXPECT_EQ(at->substr(20), " " + what[0]);
        for (size_t k = 1; k < what.size(); k++) EXPECT_EQ(at[static_cast<long>(k)], std::string(21, ' ') + what[k]);
        for (std::string arg : {letter, name}) {
            // An option lacking a letter or a name gives an empty string here, which would be
            // refused as an empty file name and say nothing about the option.
            if (arg.empty()) continue;
            // The value only has to be present. "--format=a" is still refused, but for its value,
            // and the checks below object only to the two messages for an option that isn't known.
            if (o.has_arg == required_argument && o.name && arg == name) arg += "=a";
            reset_program_state();
            const CmdRun r = run({arg});
            EXPECT_EQ(r.err.find("unrecognized option"), std::string::npos) << arg << ": " << r.err;
            EXPECT_EQ(r.err.find("invalid option"), std::string::npos) << arg << ": " << r.err;
        }
    }
}

// A name of 64 characters is stored whole and one of 65 ends the program with the name in the
// message. The last check shows that nothing of the refused name was stored: kf keeps its default.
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

// An empty name is refused in any role tried here: as the bulletin, as one of the pair and as the
// list file.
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
    // The name is 5 + 70 + 1 = 76 bytes, beyond the limit of 64. Each control byte becomes one
    // '?', so "\x1b[2J\x07" shows as "?[2J?", and the printable bytes stay as they are. The full
    // comparison also shows that no usage hint follows this message.
    std::string name = "\x1b[2J\x07" + std::string(70, 'n') + "\r";
    CmdRun r = run({name});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "orbmend: file name longer than 64 characters: ?[2J?" + std::string(70, 'n') + "?\n");
}

// One file, one role: the two files of the pair are two files, and neither
// is the bulletin or the list file, whether named alike, through a link, or
// by two ways to the same place.
TEST_F(Cmdline, AFileInTwoRolesIsRefused) {
    // The relative names below are meant inside this directory, so it has to live until the last
    // run.
    TempDir dir;
    write_file("b.tle", "1 bulletin\n");
    write_file("zn", "");
    ASSERT_EQ(symlink("zn", "zn-link"), 0);
    // The directory must exist for "sub/../new" to lead anywhere. The file new itself is never
    // made, so that row needs two paths recognised as one place without a file to look at.
    ASSERT_EQ(mkdir("sub", 0755), 0);
    // A message gives the name once when both roles spell it alike, and otherwise both spellings
    // in the order of the roles: "./zn, zn" for the Kep file and then the bulletin. Defaults count
    // as well: kepdata.dmp as the only argument clashes with the list file's default name.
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
        {{"b.tle", "n", "k", "b.tle"}, "The bulletin and the list file are the same file: b.tle"},
        {{"kepdata.dmp"}, "The bulletin and the list file are the same file: kepdata.dmp"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        reset_program_state();
        CmdRun r = run(c.args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, std::string("orbmend: ") + c.message + "\n");
    }
    // Two files are fine, and so is a listing read back by a batch command,
    // which has no list file.
    for (auto args : {std::vector<std::string>{"b.tle", "zn", "k"}, {"--reload", "kepdata.dmp"}}) {
        reset_program_state();
        EXPECT_EQ(run(args).exit_code, -1);
    }
}

}  // namespace
