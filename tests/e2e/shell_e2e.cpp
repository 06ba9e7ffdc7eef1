// The real binary: command line, start screen, main menu, keys, the ways out.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "e2e/scenario.h"
#include "e2e/tmux.h"
#include "store/records.h"
#include "store/slots.h"
#include "store/znfiles.h"
#include "support/harness.h"
#include "support/zn_streams.h"

namespace {

const char* const USAGE =
    "Usage: orbmend [-x] [bulletin.txt] [stnmfile kepfile]\n"
    "       -x = exit after one operation\n\n"
    "Without a screen:\n"
    "       orbmend --update[=RANGE] [OPTION]... [bulletin [namefile kepfile]]\n"
    "       orbmend --reload[=RANGE] [OPTION]... [bulletin [namefile kepfile]]\n"
    "       orbmend --list[=RANGE] [[bulletin] namefile kepfile]\n\n";

struct Plain {
    int status = -1;
    std::string out;
    std::string err;
};

std::string drain(int fd) {
    std::string s;
    char chunk[1024];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) s.append(chunk, static_cast<size_t>(n));
    return s;
}

// Runs the binary in `dir` without tmux: standard output and error are pipes;
// standard input is a pipe too, or a pseudo-terminal with `stdin_tty`.
Plain run_plain(const std::string& dir, const std::vector<std::string>& args, bool stdin_tty = false) {
    Plain r;
    int out[2], err[2], in[2] = {-1, -1};
    if (pipe(out) != 0 || pipe(err) != 0) return r;
    int master = -1, slave = -1;
    if (stdin_tty) {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return r;
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        if (slave < 0) return r;
    } else if (pipe(in) != 0) {
        return r;
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(stdin_tty ? slave : in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        if (chdir(dir.c_str()) != 0) _exit(126);
        std::vector<char*> argv = {const_cast<char*>(ORBMEND_BIN)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ORBMEND_BIN, argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    if (stdin_tty) {
        close(slave);
    } else {
        close(in[0]);
        close(in[1]);
    }
    r.out = drain(out[0]);
    r.err = drain(err[0]);
    close(out[0]);
    close(err[0]);
    if (master >= 0) close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// The main menu as it stands on the screen: text, column, row.
struct Item {
    const char* text;
    int col;
    int row;
};
const Item MENU[] = {{"UPDATE", 37, 9}, {"RELOAD", 37, 10}, {"LIST", 38, 11}, {"SORT", 38, 12},
                     {"FILE", 38, 13},  {"CLEAR", 37, 14},  {"PICK", 38, 15}};
constexpr int NITEMS = 7;
using e2e::MAIN_PROMPT;

// True when item `hl` (1-based) is in the highlight and every other item in 7.
bool highlight_on(e2e::Tmux& t, int hl) {
    auto cells = t.styled();
    for (int i = 0; i < NITEMS; i++) {
        const Item& it = MENU[i];
        int want = i + 1 == hl ? 112 : 7;
        for (int c = it.col; c < it.col + static_cast<int>(std::strlen(it.text)); c++) {
            if (cells[static_cast<size_t>(it.row - 1)][static_cast<size_t>(c - 1)].pc_attr() != want) return false;
        }
    }
    return true;
}

bool wait_highlight(e2e::Tmux& t, int hl) {
    return t.wait_until([&] { return highlight_on(t, hl); });
}

using e2e::expect_restored;

class ShellE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
    TempDir dir;
};

// Bad options: the complaint and the usage on standard error, status 1, nothing else.
TEST_F(ShellE2E, BadOptionGivesUsageAndStatus1) {
    const struct {
        std::vector<std::string> args;
        const char* complaint;
    } cases[] = {{{"-q"}, "orbmend: invalid option -- 'q'\n"},
                 {{"-"}, "orbmend: invalid option '-'\n"},
                 {{"-x", "-q"}, "orbmend: invalid option -- 'q'\n"},
                 {{"-qx"}, "orbmend: invalid option -- 'q'\n"},
                 {{"-q", "a.txt"}, "orbmend: invalid option -- 'q'\n"}};
    for (const auto& c : cases) {
        Plain r = run_plain(dir.path(), c.args);
        EXPECT_EQ(r.status, 1) << c.args[0];
        EXPECT_EQ(r.err, c.complaint + std::string(USAGE) + "Try 'orbmend --help' for more information.\n")
            << c.args[0];
        EXPECT_EQ(r.out, "") << c.args[0];
    }
    EXPECT_TRUE(dir_entries(dir.path()).empty());
}

// A name that does not fit the 64 characters is refused, never cut; one of
// exactly 64 passes the check (and then meets the terminal check).
TEST_F(ShellE2E, NameLongerThan64IsRefused) {
    const std::string n64(64, 'n');
    const std::string n65(65, 'n');
    const std::vector<std::vector<std::string>> too_long = {
        {n65}, {"a.txt", n65, "k"}, {"a.txt", "n", n65}, {"a.txt", "n", "k", n65}, {"-x", n65}};
    for (const auto& args : too_long) {
        Plain r = run_plain(dir.path(), args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(n65), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("terminal"), std::string::npos) << r.err;
    }
    // Four names, as one file may not take two roles.
    Plain ok = run_plain(dir.path(), {n64, std::string(64, 'o'), std::string(64, 'p'), std::string(64, 'q')});
    EXPECT_EQ(ok.status, 1);
    EXPECT_NE(ok.err.find("terminal"), std::string::npos) << ok.err;
    EXPECT_TRUE(dir_entries(dir.path()).empty());
}

// Without a terminal on standard input or output the program says so and
// ends with 1 before it touches a file.
TEST_F(ShellE2E, RefusesToRunWithoutATerminal) {
    for (bool stdin_tty : {false, true}) {
        Plain r = run_plain(dir.path(), {"-x", "a.txt", "n", "k", "d.dmp"}, stdin_tty);
        EXPECT_EQ(r.status, 1) << stdin_tty;
        EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << stdin_tty;
    }
    EXPECT_TRUE(dir_entries(dir.path()).empty());
}

TEST_F(ShellE2E, StartScreen) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started()) << "tmux could not be started";
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    ASSERT_TRUE(wait_highlight(t, 1)) << t.dump();

    EXPECT_EQ(t.row(1).rfind("Orbmend", 0), 0u) << t.dump();
    EXPECT_EQ(t.row(2), "Using bulletin.txt as Keplerian Data file");
    EXPECT_EQ(t.row(3), "Using stnmfile and kepfile as Zenora files");
    EXPECT_EQ(t.row(4), "Using kepdata.dmp as List file");
    // Nothing has changed yet: every header line in low intensity.
    for (int r = 1; r <= 4; r++) {
        EXPECT_TRUE(t.attr_run(1, r, static_cast<int>(t.row(r).size()), 7)) << "row " << r;
    }
    for (const Item& it : MENU) {
        EXPECT_EQ(t.row(it.row), std::string(static_cast<size_t>(it.col - 1), ' ') + it.text) << t.dump();
    }
    EXPECT_EQ(t.attr_at(37, 9), 112);
    EXPECT_EQ(t.row(22), MAIN_PROMPT);
    EXPECT_TRUE(t.attr_run(1, 22, static_cast<int>(std::strlen(MAIN_PROMPT)), 15));
    for (int r : {5, 6, 7, 8, 16, 17, 18, 19, 20, 21, 25}) EXPECT_EQ(t.row(r), "") << "row " << r;
    // A first run in an empty directory: row 23 shows the way.
    EXPECT_EQ(t.row(23), e2e::NO_BULLETIN_HINT);
    EXPECT_EQ(t.row(24), e2e::MAIN_KEYS_ROW);
    EXPECT_FALSE(t.cursor_visible());
}

// The attributes come out the same on a terminal without colours (reverse and
// bold), with only 64 colour pairs, and with 256 colours.
TEST_F(ShellE2E, AttributesOnOtherTerminalTypes) {
    for (const char* term : {"vt100", "linux", "xterm-256color"}) {
        e2e::Tmux t(dir.path(), {std::string("TERM=") + term, ORBMEND_BIN}, "/usr/bin/env");
        ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << term << t.dump();
        EXPECT_TRUE(wait_highlight(t, 1)) << term;
        EXPECT_TRUE(t.attr_run(1, 22, static_cast<int>(std::strlen(MAIN_PROMPT)), 15)) << term;
        EXPECT_TRUE(t.attr_run(1, 2, 41, 7)) << term;
        t.type("0");
        ASSERT_TRUE(t.wait_exit()) << term;
        EXPECT_EQ(t.exit_status(), 0) << term;
    }
}

TEST_F(ShellE2E, CursorKeysMoveTheHighlight) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    ASSERT_TRUE(wait_highlight(t, 1));
    struct Step {
        const char* key;
        int hl;
    };
    // Keys that change nothing are followed by one that does, so each step is
    // known to have been read before the next is checked.
    const Step steps[] = {{"Down", 2}, {"Right", 3}, {"Left", 2}, {"End", 7},  {"Down", 7},
                          {"Up", 6},   {"Home", 1},  {"Up", 1},   {"Left", 1}, {"Down", 2}};
    for (const Step& s : steps) {
        t.key(s.key);
        EXPECT_TRUE(wait_highlight(t, s.hl)) << s.key << " -> " << s.hl << t.dump();
    }
    EXPECT_EQ(t.bells(), 0);
}

// Keys that mean nothing in a menu ring the bell and leave the highlight.
TEST_F(ShellE2E, KeysWithoutMeaningRingTheBell) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    t.key("Down");
    ASSERT_TRUE(wait_highlight(t, 2));
    const char* keys[] = {"PageUp", "PageDown", "IC", "DC", "F2", "F3", "Escape", "8", "x"};
    int n = 0;
    for (const char* k : keys) {
        t.key(k);
        EXPECT_TRUE(t.wait_bells(++n)) << k;
    }
    EXPECT_TRUE(highlight_on(t, 2));
    EXPECT_EQ(t.bells(), n);
    EXPECT_EQ(t.exit_status(), -1);
}

// A NUL byte from the terminal is not taken as the start of an extended key:
// otherwise "H" after it would read as Up. It is a key without a meaning.
TEST_F(ShellE2E, NulByteIsNotAnExtendedKey) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    t.key("Down");
    ASSERT_TRUE(wait_highlight(t, 2));
    // tmux may report two bells that reach it together as one alert, so each
    // key waits for its own bell.
    t.key("C-Space");
    ASSERT_TRUE(t.wait_bells(1));
    t.key("H");
    EXPECT_TRUE(t.wait_bells(2));
    ASSERT_TRUE(t.wait_keys_read());
    EXPECT_TRUE(highlight_on(t, 2)) << t.dump();
}

// A lone Esc must not wait a second for the rest of an escape sequence.
TEST_F(ShellE2E, LoneEscapeArrivesQuickly) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    long best = 1000000;
    for (int i = 1; i <= 3; i++) {
        auto t0 = std::chrono::steady_clock::now();
        t.key("Escape");
        ASSERT_TRUE(t.wait_bells(i));
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
        best = std::min(best, static_cast<long>(ms));
    }
    EXPECT_LT(best, 500);
}

TEST_F(ShellE2E, ZeroRestoresTheTerminalAndWritesNothing) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
    expect_restored(t);
    EXPECT_TRUE(dir_entries(dir.path()).empty());
}

// q and F10 leave as 0 does; the exit's report follows the restored screen.
TEST_F(ShellE2E, QAndF10LeaveAsZeroDoes) {
    for (const char* k : {"q", "F10"}) {
        e2e::Tmux t(dir.path());
        ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
        t.key(k);
        ASSERT_TRUE(t.wait_exit()) << k << t.dump();
        EXPECT_EQ(t.exit_status(), 0) << k;
        expect_restored(t);
        EXPECT_TRUE(t.wait_for_row(1, "Nothing needed saving: no slot changed")) << k << t.dump();
        EXPECT_EQ(t.bells(), 0) << k;
    }
    EXPECT_TRUE(dir_entries(dir.path()).empty());
}

// SIGTERM and SIGHUP end the program through the exit routine.
TEST_F(ShellE2E, TermAndHupEndThroughTheExitRoutine) {
    for (int sig : {SIGTERM, SIGHUP}) {
        e2e::Tmux t(dir.path());
        ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
        pid_t pid = t.program_pid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, sig), 0);
        ASSERT_TRUE(t.wait_exit()) << sig << t.dump();
        EXPECT_EQ(t.exit_status(), 0) << sig;
        expect_restored(t);
    }
    EXPECT_TRUE(dir_entries(dir.path()).empty());
}

// The terminal cursor shows only while a line is edited, on the cell where
// the editor stands.
TEST_F(ShellE2E, CursorShownOnlyWhileEditing) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    EXPECT_FALSE(t.cursor_visible());
    t.type("6");
    ASSERT_TRUE(t.wait_for("Range to Clear")) << t.dump();
    ASSERT_TRUE(t.wait_until([&] { return t.cursor_visible(); })) << t.dump();
    EXPECT_EQ(t.row(7), "0-99");
    EXPECT_EQ(t.cursor_row(), 7);
    EXPECT_EQ(t.cursor_col(), 5);
    t.keys({"Left", "Left"});
    EXPECT_TRUE(t.wait_until([&] { return t.cursor_col() == 3; })) << t.cursor_col();
    EXPECT_EQ(t.cursor_row(), 7);
    t.key("Escape");
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    EXPECT_TRUE(t.wait_until([&] { return !t.cursor_visible(); }));
}

// The bytes the exit routine writes for tables of placeholders only.
void placeholder_files(std::string* names, std::string* keps) {
    static sat_name sn[NSLOTS];
    static kepfile k[NSLOTS];
    clrzn(sn, k, 0, NSLOTS - 1);
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(wr_znsf(f, sn), 100u);
    long nsize = std::ftell(f);
    ASSERT_EQ(wr_znkf(f, k), 100u);
    long total = std::ftell(f);
    std::string all(static_cast<size_t>(total), '\0');
    std::rewind(f);
    ASSERT_EQ(std::fread(all.data(), 1, all.size(), f), all.size());
    std::fclose(f);
    *names = all.substr(0, static_cast<size_t>(nsize));
    *keps = all.substr(static_cast<size_t>(nsize));
}

// A signal after a command changed slots still writes them: at the main menu
// and in the middle of a screen that waits for a key.
TEST_F(ShellE2E, SignalWritesChangedFiles) {
    std::string want_names, want_keps;
    placeholder_files(&want_names, &want_keps);
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        int sig;
        bool at_pause;
    };
    for (Case c : {Case{SIGTERM, false}, Case{SIGHUP, true}, Case{SIGTERM, true}}) {
        TempDir d;
        e2e::Tmux t(d.path());
        ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, "6", "Range to Clear"));
        ASSERT_TRUE(t.wait_for_row(22, "Done...   Any key to continue")) << t.dump();
        if (!c.at_pause) {
            t.type("x");
            ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
            ASSERT_TRUE(t.wait_attr(1, 3, 42, 15)) << "header line 3 is not bright" << t.dump();
        }
        EXPECT_TRUE(dir_entries(d.path()).empty());
        ASSERT_EQ(kill(t.program_pid(), c.sig), 0);
        ASSERT_TRUE(t.wait_exit()) << t.dump();
        EXPECT_EQ(t.exit_status(), 0);
        expect_restored(t);
        EXPECT_EQ(read_file(d.file("stnmfile")), want_names) << c.sig << " " << c.at_pause;
        EXPECT_EQ(read_file(d.file("kepfile")), want_keps) << c.sig << " " << c.at_pause;
        EXPECT_EQ(dir_entries(d.path()).size(), 2u);
    }
}

// With -x the program ends after the first command. Every key list leaves a
// command that asks for more at once (CLEAR's range prompt, FILE's menu).
TEST_F(ShellE2E, OptionXEndsAfterOneCommand) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {{"-x"}, {"0"}},
        {{"-x"}, {"6", "Escape"}},
        {{"-x"}, {"5", "0"}},
        {{"-xq"}, {"c", "Escape"}},
        {{"-x"}, {"End", "Enter", "Escape"}},
        {{"-x"}, {"End", "KPEnter", "Escape"}},
        {{"-x"}, {"End", "C-j", "Escape"}},
    };
    for (const Case& c : cases) {
        e2e::Tmux t(dir.path(), c.args);
        ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
        t.keys(c.keys);
        ASSERT_TRUE(t.wait_exit()) << c.args[0] << " " << c.keys[0] << " " << c.keys[1 % c.keys.size()] << t.dump();
        EXPECT_EQ(t.exit_status(), 0);
        expect_restored(t);
    }
    EXPECT_TRUE(dir_entries(dir.path()).empty());
}

// Without -x the menu comes back after a command.
TEST_F(ShellE2E, WithoutXTheMenuComesBack) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    t.keys({"6", "Escape"});
    t.key("Down");
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT));
    EXPECT_TRUE(wait_highlight(t, 2)) << t.dump();
    EXPECT_EQ(t.exit_status(), -1);
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
}

TEST_F(ShellE2E, HeaderShowsCommandLineNames) {
    struct Case {
        std::vector<std::string> args;
        const char* row2;
        const char* row3;
        const char* row4;
    };
    const Case cases[] = {
        {{"a.txt", "n", "k", "d.dmp"},
         "Using a.txt as Keplerian Data file",
         "Using n and k as Zenora files",
         "Using d.dmp as List file"},
        {{"a.txt", "b"},
         "Using a.txt as Keplerian Data file",
         "Using stnmfile and kepfile as Zenora files",
         "Using kepdata.dmp as List file"},
        {{"-x", "-x", "b.txt", "-n", "-k"},
         "Using b.txt as Keplerian Data file",
         "Using -n and -k as Zenora files",
         "Using kepdata.dmp as List file"},
    };
    for (const Case& c : cases) {
        e2e::Tmux t(dir.path(), c.args);
        ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
        EXPECT_EQ(t.row(2), c.row2);
        EXPECT_EQ(t.row(3), c.row3);
        EXPECT_EQ(t.row(4), c.row4);
        ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
    }
    EXPECT_TRUE(dir_entries(dir.path()).empty());
}

// A terminal below 80x24 shows a notice and takes no keys but Ctrl-C; back
// at 80x25 the screen returns as it was.
TEST_F(ShellE2E, SmallTerminalShowsNoticeUntilResized) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    t.key("Down");
    ASSERT_TRUE(wait_highlight(t, 2));
    for (auto [cols, rows] : {std::pair{79, 25}, std::pair{80, 23}, std::pair{40, 10}}) {
        t.resize(cols, rows);
        ASSERT_TRUE(t.wait_for_row(1, "Orbmend needs an 80x24 terminal;")) << cols << "x" << rows << t.dump();
        t.type("0");
        ASSERT_TRUE(t.wait_keys_read());
        t.resize(80, 25);
        ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
        EXPECT_TRUE(wait_highlight(t, 2)) << t.dump();
        EXPECT_EQ(t.row(3), "Using stnmfile and kepfile as Zenora files");
        EXPECT_EQ(t.exit_status(), -1);
    }
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
}

}  // namespace
