// The real binary on terminals of the sizes users have: 80x24, smaller ones,
// keys the program does not know, and terminal types it cannot run on.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands/bulletin_run.h"
#include "e2e/scenario.h"
#include "e2e/tmux.h"
#include "store/records.h"
#include "store/slots.h"
#include "support/harness.h"
#include "support/slotdata.h"
#include "support/tle_sets.h"

namespace {

using e2e::MAIN_PROMPT;

constexpr const char* PAUSE = "Done...   Any key to continue";

class TerminalE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
    TempDir dir;
};

bool pane_is(e2e::Tmux& t, int cols, int rows) {
    return t.format("#{pane_width}x#{pane_height}") == std::to_string(cols) + "x" + std::to_string(rows);
}

// The main menu on 80x24: header, items and prompt where the 25-row screen
// has them.
TEST_F(TerminalE2E, MainMenuAt80x24) {
    e2e::Tmux t(dir.path(), 80, 24);
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    ASSERT_TRUE(pane_is(t, 80, 24)) << t.format("#{pane_width}x#{pane_height}");
    EXPECT_EQ(t.row(1).rfind("Orbmend", 0), 0u) << t.dump();
    EXPECT_EQ(t.row(2), "Using bulletin.txt as Keplerian Data file");
    EXPECT_EQ(t.row(3), "Using stnmfile and kepfile as Zenora files");
    EXPECT_EQ(t.row(4), "Using kepdata.dmp as List file");
    const char* items[] = {"UPDATE", "RELOAD", "LIST", "SORT", "FILE", "CLEAR", "PICK"};
    for (int i = 0; i < 7; i++) {
        size_t len = std::strlen(items[i]);
        EXPECT_EQ(t.row(9 + i), std::string(40 - (len + 1) / 2 - 1, ' ') + items[i]) << t.dump();
    }
    EXPECT_TRUE(t.wait_attr(37, 9, 6, 112)) << t.dump();
    for (int r : {5, 6, 7, 8, 16, 21}) EXPECT_EQ(t.row(r), "") << r << t.dump();
    EXPECT_EQ(t.row(23), e2e::NO_BULLETIN_HINT) << t.dump();
    EXPECT_EQ(t.row(24), e2e::MAIN_KEYS_ROW) << "a terminal of 24 rows shows that F1 gives help";
    EXPECT_FALSE(t.cursor_visible());
    // Ctrl-C at a screen that fits leaves as well, through the exit routine.
    t.key("C-c");
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_EQ(t.exit_status(), 0);
    EXPECT_EQ(t.bells(), 0);
    e2e::expect_restored(t);
}

// UPDATE on 80x24: the whole grid (rows 1 to 20) and the pause (row 22) show.
TEST_F(TerminalE2E, UpdateGridAndPauseAt80x24) {
    if (!file_exists(sample_path())) GTEST_SKIP() << "no sample bulletin at " << sample_path();
    std::vector<TleSet> sample = tle_sets(sample_path());
    ASSERT_EQ(sample.size(), 150u);
    write_file(dir.file("bulletin.txt"), read_file(sample_path()));
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    clrzn(sn, k, 0, NSLOTS - 1);
    for (int i = 0; i < NSLOTS; i++) {
        std::snprintf(sn[i].name, sizeof sn[i].name, "%s", sample[static_cast<size_t>(i)].name.c_str());
        std::snprintf(sn[i].sid, sizeof sn[i].sid, "%s", sample[static_cast<size_t>(i)].sid.c_str());
    }
    write_names(dir.file("stnmfile").c_str(), sn);
    write_keps(dir.file("kepfile").c_str(), k);

    e2e::Tmux t(dir.path(), 80, 24);
    ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, "1", "Range to Update."));
    ASSERT_TRUE(t.wait_for("file name:")) << t.dump();
    t.key("Enter");
    ASSERT_TRUE(t.wait_for_row(22, "Select File format or 0 to exit")) << t.dump();
    t.type("1");
    ASSERT_TRUE(t.wait_for_row(22, PAUSE)) << t.dump();
    std::vector<std::string> rows = t.screen();
    auto cells = t.styled();
    for (int i = 0; i < NSLOTS; i++) {
        std::string r = rows[static_cast<size_t>(slot_row(i) - 1)] + std::string(80, ' ');
        std::string name = r.substr(static_cast<size_t>(slot_col(i) - 1), 15);
        name.erase(name.find_last_not_of(' ') + 1);
        EXPECT_EQ(name, sample[static_cast<size_t>(i)].name) << i << t.dump();
        // Every slot was paired: once (bright) or more often (blinking).
        int a = cells[static_cast<size_t>(slot_row(i) - 1)][static_cast<size_t>(slot_col(i) - 1)].pc_attr();
        EXPECT_TRUE(a == 15 || a == 143) << i << ": " << a;
    }
    EXPECT_EQ(rows[20], "");
    EXPECT_EQ(rows[22], "");
    EXPECT_TRUE(t.attr_run(1, 22, static_cast<int>(std::strlen(PAUSE)), 15));
    ASSERT_NO_FATAL_FAILURE(e2e::finish(t));
}

// The chooser on 80x24 shows rows 2 to 25: the names of its last row and
// both MORE marks; the header is back on row 1 once it is left.
TEST_F(TerminalE2E, ChooserAt80x24ShowsRows2To25) {
    // 126 names, then six dated ones on the last row of page 1, then two more pages.
    std::vector<std::string> names;
    char name[32];
    for (int i = 0; i < 126; i++) {
        std::snprintf(name, sizeof name, "a%03d", i);
        names.push_back(name);
    }
    for (int d = 18; d <= 23; d++) names.push_back("nasa-2018-01-" + std::to_string(d) + ".tle");
    for (int i = 0; i < 138; i++) {
        std::snprintf(name, sizeof name, "z%03d", i);
        names.push_back(name);
    }
    for (const std::string& n : names) write_file(dir.file(n), "");

    e2e::Tmux t(dir.path(), 80, 24);
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    t.type("5");
    ASSERT_TRUE(t.wait_for_row(22, "Select Action or 0 to exit")) << t.dump();
    ASSERT_TRUE(t.wait_for("CLOSE/UPDATE")) << t.dump();
    t.type("1");
    ASSERT_TRUE(t.wait_for("Keplerian Data File")) << t.dump();
    t.type("1");
    ASSERT_TRUE(t.wait_for_row(7, "bulletin.txt")) << t.dump();
    for (int i = 0; i < 12; i++) t.key("BSpace");
    t.type("*");
    t.key("Enter");
    // Page 1: model row 3 (the first names) is the pane's row 2, model row 24
    // (the last names) row 23, and the MORE of model row 25 row 24.
    ASSERT_TRUE(t.wait_for_row(24, "MORE")) << t.dump();
    EXPECT_EQ(t.row(1), "");
    EXPECT_EQ(t.row(2).substr(0, 5), " a000") << t.dump();
    std::string last;
    for (int p = 0; p < 6; p++) last += " na~01-" + std::to_string(18 + p) + ".tle";
    EXPECT_EQ(t.row(23), last) << t.dump();
    EXPECT_EQ(t.row(24), std::string(72, ' ') + "MORE");
    // Page 2 has pages before and after it.
    t.key("PageDown");
    ASSERT_TRUE(t.wait_for_row(1, "MORE")) << t.dump();
    EXPECT_EQ(t.row(1), std::string(72, ' ') + "MORE");
    EXPECT_EQ(t.row(24), std::string(72, ' ') + "MORE");
    EXPECT_EQ(t.row(2).substr(0, 5), " z000") << t.dump();
    EXPECT_EQ(t.row(23).substr(0, 5), " z126") << t.dump();
    // Back on page 1 the last entry is picked whole.
    t.keys({"PageUp", "End", "Enter"});
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    EXPECT_EQ(t.row(1).rfind("Orbmend", 0), 0u) << t.dump();
    EXPECT_EQ(t.row(2), "Using nasa-2018-01-23.tle as Keplerian Data file") << t.dump();
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
}

// At 60x20 a notice tells the size needed, the size now and the way out;
// keys are held back, Ctrl-C saves the changed files and leaves with 0.
TEST_F(TerminalE2E, SmallTerminalNoticeThenCtrlCSavesAndLeaves) {
    e2e::Tmux t(dir.path(), 80, 24);
    ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, "6", "Range to Clear."));
    ASSERT_TRUE(t.wait_for_row(22, PAUSE)) << t.dump();
    t.type("x");
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    EXPECT_FALSE(file_exists(dir.file("stnmfile")));

    t.resize(60, 20);
    ASSERT_TRUE(t.wait_for_row(1, "Orbmend needs an 80x24 terminal; this one is 60x20.")) << t.dump();
    EXPECT_EQ(t.row(2), "Make it larger, or press Ctrl-C to save and leave.") << t.dump();
    EXPECT_EQ(t.row(3), "");
    // Keys are held back: neither 0 (the way out of the menu) nor 6 acts.
    t.type("06");
    ASSERT_TRUE(t.wait_keys_read());
    EXPECT_EQ(t.exit_status(), -1);
    EXPECT_EQ(t.bells(), 0);
    EXPECT_EQ(t.row(1).rfind("Orbmend needs", 0), 0u) << t.dump();

    t.key("C-c");
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_EQ(t.exit_status(), 0);
    e2e::expect_restored(t);
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    EXPECT_EQ(read_names(dir.file("stnmfile").c_str(), sn), 100u);
    EXPECT_EQ(read_keps(dir.file("kepfile").c_str(), k), 100u);
    EXPECT_TRUE(all_placeholders(sn, k));
}

// Every key sequence the program does not know rings the bell once and does
// nothing: in the menu, Alt+letter does not choose the item of the letter,
// and in the line editor it types nothing.
TEST_F(TerminalE2E, UnknownKeysRingOnce) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    ASSERT_TRUE(t.wait_attr(37, 9, 6, 112)) << t.dump();
    const std::vector<std::vector<std::string>> unknown = {
        {"BTab"},
        {"C-Left"},
        {"C-Right"},
        {"S-Up"},
        {"C-Up"},
        {"M-l"},
        {"M-u"},
        {"M-0"},
        {"-H", "1b", "5b", "39", "39", "7e"},  // ESC [ 9 9 ~: a sequence no terminal description names
        {"-H", "1b", "4f", "5a"},              // ESC O Z
    };
    int bells = 0;
    int hl = 1;
    for (const auto& k : unknown) {
        SCOPED_TRACE(k[0] + (k.size() > 1 ? " " + k[1] : ""));
        t.keys(k);
        // A key that moves the highlight tells that the one before was read.
        t.key(hl == 1 ? "Down" : "Up");
        hl = hl == 1 ? 2 : 1;
        ASSERT_TRUE(t.wait_attr(37, 8 + hl, 6, 112)) << t.dump();
        ASSERT_TRUE(t.wait_bells(++bells)) << t.dump();
        EXPECT_EQ(t.exit_status(), -1);
    }
    EXPECT_EQ(t.bells(), bells);

    // In the line editor: one bell, the text as it was.
    t.type("6");
    ASSERT_TRUE(t.wait_for_row(7, "0-99")) << t.dump();
    // One bell at a time: tmux may fold two bells that come together into one alert.
    t.keys({"M-x"});
    ASSERT_TRUE(t.wait_bells(bells + 1)) << t.dump();
    t.keys({"BTab"});
    ASSERT_TRUE(t.wait_bells(bells + 2)) << t.dump();
    t.type("5");
    ASSERT_TRUE(t.wait_for_row(7, "0-995")) << t.dump();
    EXPECT_EQ(t.row(7), "0-995");
    t.key("Escape");
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
    EXPECT_EQ(t.bells(), bells + 2);
}

// Runs the binary with standard input and output on a pseudo-terminal and
// TERM set to `term` (unset when null); collects standard error and whatever
// reached the terminal.
struct PtyRun {
    int status = -1;
    std::string err;
    std::string drawn;
};

PtyRun run_on_pty(const std::string& dir, const char* term) {
    PtyRun r;
    int err[2];
    if (pipe(err) != 0) return r;
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return r;
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (term) {
            setenv("TERM", term, 1);
        } else {
            unsetenv("TERM");
        }
        execl(ORBMEND_BIN, ORBMEND_BIN, "-x", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(slave);
    close(err[1]);
    char chunk[1024];
    ssize_t n;
    while ((n = read(err[0], chunk, sizeof chunk)) > 0) r.err.append(chunk, static_cast<size_t>(n));
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    fcntl(master, F_SETFL, O_NONBLOCK);
    while ((n = read(master, chunk, sizeof chunk)) > 0) r.drawn.append(chunk, static_cast<size_t>(n));
    close(master);
    return r;
}

// A terminal that cannot run the screen is refused with its reason before
// anything is drawn or any file is touched.
TEST_F(TerminalE2E, TerminalTypesThatCannotRunTheScreen) {
    const struct {
        const char* term;
        const char* message;
    } cases[] = {
        {nullptr, "orbmend: TERM is not set\n"},
        {"", "orbmend: TERM is not set\n"},
        {"xyz", "orbmend: unknown terminal type \"xyz\"\n"},
        {"x\x1b[2Jy\x07", "orbmend: unknown terminal type \"x?[2Jy?\"\n"},
        {"dumb", "orbmend: terminal \"dumb\" cannot move the cursor\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.term ? c.term : "(unset)");
        PtyRun r = run_on_pty(dir.path(), c.term);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.drawn, "");
    }
    DIR* d = opendir(dir.path().c_str());
    ASSERT_NE(d, nullptr);
    int entries = 0;
    while (dirent* e = readdir(d)) entries += e->d_name[0] != '.';
    closedir(d);
    EXPECT_EQ(entries, 0);
}

}  // namespace
