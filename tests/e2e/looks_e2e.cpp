// How the real binary draws its attributes: the slots' marks on terminals
// with and without blink, the terminal's own colours, and no colour at all
// with NO_COLOR.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "commands/bulletin_run.h"
#include "e2e/scenario.h"
#include "e2e/tmux.h"
#include "store/slots.h"
#include "support/harness.h"
#include "support/slotdata.h"
#include "support/tle_sets.h"

namespace {

constexpr const char* PAUSE = "Done...   Any key to continue";
// Slots that the newer sets pair once, and the one they pair twice with
// different sets.
const int ONCE[] = {3, 10, 18, 58, 99};
constexpr int TWICE = 42;

bool has_colour(const e2e::StyledCell& c) { return c.fg != -1 || c.bg != -1; }

std::string style_of(const e2e::StyledCell& c) {
    return std::string(c.bold ? "bold " : "") + (c.blink ? "blink " : "") + (c.reverse ? "reverse " : "") + "fg " +
           std::to_string(c.fg) + " bg " + std::to_string(c.bg);
}

bool same_look(const e2e::StyledCell& a, const e2e::StyledCell& b) {
    return a.bold == b.bold && a.blink == b.blink && a.reverse == b.reverse && a.fg == b.fg && a.bg == b.bg;
}

// UPDATE of the files holding the sample's first 100 sets from the newer
// sets, on a terminal of type `term`: a conflicting slot must never look
// like an updated one, whether the terminal blinks or not, and none of the
// marks has a colour of its own.
TEST(LooksE2E, ConflictingSlotsNeverLookUpdated) {
    std::vector<TleSet> sample = tle_sets(sample_path());
    ASSERT_EQ(sample.size(), 150u) << sample_path();
    const struct {
        const char* term;
        bool blink;  // the conflict blinks; else it is in reverse video
    } cases[] = {
        {"tmux-256color", true}, {"xterm-mono", false},  // no blink in its description
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        TempDir dir;
        files_of_sets(sample, dir.file("stnmfile"), dir.file("kepfile"));
        write_file(dir.file("bulletin.txt"), read_file(fixture_path("update-newer.tle")));
        e2e::Tmux t(dir.path(), {std::string("TERM=") + c.term, ORBMEND_BIN}, "/usr/bin/env");
        ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, "1", "Range to Update."));
        ASSERT_TRUE(t.wait_for("file name:")) << t.dump();
        t.key("Enter");
        ASSERT_TRUE(t.wait_for_row(22, "Select File format or 0 to exit")) << t.dump();
        t.type("1");
        ASSERT_TRUE(t.wait_for_row(22, PAUSE)) << t.dump();
        auto cells = t.styled();
        auto cell = [&](int slot) { return cells[slot_row(slot) - 1][slot_col(slot) - 1]; };
        e2e::StyledCell conflict = cell(TWICE);
        EXPECT_TRUE(conflict.bold) << style_of(conflict);
        EXPECT_EQ(conflict.blink, c.blink) << style_of(conflict);
        EXPECT_EQ(conflict.reverse, !c.blink) << style_of(conflict);
        for (int slot : ONCE) {
            e2e::StyledCell updated = cell(slot);
            EXPECT_TRUE(updated.bold && !updated.blink && !updated.reverse) << slot << ": " << style_of(updated);
            EXPECT_FALSE(same_look(updated, conflict)) << slot;
        }
        e2e::StyledCell unchanged = cell(0);
        EXPECT_EQ(unchanged.pc_attr(), 7) << style_of(unchanged);
        for (int slot = 0; slot < NSLOTS; slot++) {
            EXPECT_FALSE(has_colour(cell(slot))) << slot << ": " << style_of(cell(slot));
        }
        ASSERT_NO_FATAL_FAILURE(e2e::finish(t));
    }
}

// The main menu draws text, the bright prompt and the reverse highlight in
// the terminal's own colours: no cell carries a foreground or background.
TEST(LooksE2E, MenuInTheTerminalsOwnColours) {
    TempDir dir;
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.wait_for_row(22, e2e::MAIN_PROMPT)) << t.dump();
    ASSERT_TRUE(t.wait_attr(37, 9, 6, 112)) << t.dump();
    auto cells = t.styled();
    for (int row = 1; row <= 25; row++) {
        for (int col = 1; col <= 80; col++) {
            const e2e::StyledCell& c = cells[row - 1][col - 1];
            EXPECT_FALSE(has_colour(c)) << col << "," << row << ": " << style_of(c);
        }
    }
    EXPECT_TRUE(cells[8][36].reverse);
    EXPECT_TRUE(cells[21][0].bold);
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
}

// The bytes the program writes to a terminal of type `term` from its start
// to its end by 0 at the main menu, with NO_COLOR set to `no_color` (unset
// when null).
std::string drawn_bytes(const std::string& dir, const char* term, const char* no_color) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "";
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("TERM", term, 1);
        if (no_color) {
            setenv("NO_COLOR", no_color, 1);
        } else {
            unsetenv("NO_COLOR");
        }
        execl(ORBMEND_BIN, ORBMEND_BIN, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(slave);
    std::string out;
    bool asked = false;
    char chunk[4096];
    for (;;) {
        struct pollfd p = {master, POLLIN, 0};
        if (poll(&p, 1, e2e::WAIT_MS) <= 0) break;
        ssize_t n = read(master, chunk, sizeof chunk);
        if (n <= 0) break;  // the program has ended and closed the terminal
        out.append(chunk, static_cast<size_t>(n));
        if (!asked && out.find(e2e::MAIN_PROMPT) != std::string::npos) {
            asked = write(master, "0", 1) == 1;
        }
    }
    close(master);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);  // it did not end: the test fails on what it drew
        waitpid(pid, &status, 0);
    }
    return out;
}

// The parameters of the SGR sequences in `bytes` that name a colour,
// default colours (39, 49) included.
std::vector<int> colour_params(const std::string& bytes) {
    std::vector<int> found;
    for (size_t i = 0; i + 1 < bytes.size(); i++) {
        if (bytes[i] != '\x1b' || bytes[i + 1] != '[') continue;
        size_t j = i + 2;
        std::vector<int> params(1, 0);
        while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) {
            if (bytes[j] == ';') {
                params.push_back(0);
            } else {
                params.back() = params.back() * 10 + (bytes[j] - '0');
            }
            j++;
        }
        if (j >= bytes.size() || bytes[j] != 'm') continue;
        for (int p : params) {
            if ((p >= 30 && p <= 49) || (p >= 90 && p <= 107)) found.push_back(p);
        }
    }
    return found;
}

// With colours the four attributes name no colour but the terminal's own
// (39, 49); with NO_COLOR set, even to nothing, no colour is named at all.
TEST(LooksE2E, NoColorMeansNoColourCodes) {
    TempDir dir;
    for (const char* term : {"tmux-256color", "xterm-256color", "linux"}) {
        SCOPED_TRACE(term);
        std::string coloured = drawn_bytes(dir.path(), term, nullptr);
        ASSERT_NE(coloured.find(e2e::MAIN_PROMPT), std::string::npos) << coloured;
        for (int p : colour_params(coloured)) EXPECT_TRUE(p == 39 || p == 49) << p;
        for (const char* value : {"", "1"}) {
            SCOPED_TRACE(std::string("NO_COLOR=") + value);
            std::string plain = drawn_bytes(dir.path(), term, value);
            ASSERT_NE(plain.find(e2e::MAIN_PROMPT), std::string::npos) << plain;
            EXPECT_EQ(colour_params(plain), std::vector<int>{});
            // Still bright and in reverse video.
            EXPECT_NE(plain.find(";1m"), std::string::npos);
            EXPECT_NE(plain.find(";7m"), std::string::npos);
        }
    }
}

}  // namespace
