// Ctrl-C and Ctrl-Z in the real binary: Ctrl-C leaves through the exit
// routine from every screen, and Ctrl-Z (or SIGTSTP from outside) suspends
// the program under a shell with job control, which brings it back with fg.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "e2e/scenario.h"
#include "e2e/tmux.h"
#include "store/records.h"
#include "store/slots.h"
#include "support/harness.h"
#include "support/slotdata.h"

namespace {

using e2e::MAIN_PROMPT;

constexpr const char* PAUSE = "Done...   Any key to continue";

sat_name file_sn[NSLOTS];
kepfile file_kep[NSLOTS];

// CLEAR of slots 0-4 from the main menu, up to its closing pause.
void clear_0_4(e2e::Tmux& t) {
    ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, "6", "Range to Clear.", "0-4"));
    ASSERT_TRUE(t.wait_for_row(22, PAUSE)) << t.dump();
}

class JobsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        fill_distinct(file_sn, file_kep, "FILE");
        write_names(dir.file("stnmfile").c_str(), file_sn);
        write_keps(dir.file("kepfile").c_str(), file_kep);
        write_file(dir.file("bulletin.txt"), "");
    }
    // The pair as CLEAR of 0-4 leaves it.
    bool files_cleared() {
        sat_name sn[NSLOTS];
        kepfile k[NSLOTS];
        std::memcpy(sn, file_sn, sizeof sn);
        std::memcpy(k, file_kep, sizeof k);
        clrzn(sn, k, 0, 4);
        return read_file(dir.file("stnmfile")) == names_bytes(sn) && read_file(dir.file("kepfile")) == keps_bytes(k);
    }
    TempDir dir;
};

// After a CLEAR, Ctrl-C on each kind of screen ends the program with status
// 0, the cleared slots written and the terminal restored; no bell rings.
TEST_F(JobsE2E, CtrlCOnEveryScreenSaves) {
    const struct {
        const char* screen;
        std::vector<std::string> keys;  // from the main menu, after the CLEAR's pause
        int row;                        // where the screen shows `text`, 0 anywhere
        const char* text;
    } cases[] = {
        {"the closing pause", {}, 22, PAUSE},
        {"the main menu", {"x"}, 22, MAIN_PROMPT},
        {"the FILE menu", {"x", "5"}, 0, "CLOSE/UPDATE"},
        {"a range prompt", {"x", "6", "1", "2"}, 7, "0-9912"},
        {"the file-name prompt", {"x", "5", "1", "1"}, 7, "bulletin.txt"},
        {"the directory chooser",
         {"x", "5", "1", "1", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace", "BSpace",
          "BSpace", "BSpace", "BSpace", "*", "Enter"},
         3,
         "bulletin.txt"},
        {"the element viewer", {"x", "3", "Enter"}, 22, "Cursor Keys to position, 0 to Exit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        write_names(dir.file("stnmfile").c_str(), file_sn);
        write_keps(dir.file("kepfile").c_str(), file_kep);
        e2e::Tmux t(dir.path());
        ASSERT_TRUE(t.started());
        ASSERT_NO_FATAL_FAILURE(clear_0_4(t));
        for (const std::string& k : c.keys) {
            if (k.size() == 1) {
                t.type(k);
            } else {
                t.key(k);
            }
        }
        ASSERT_TRUE(c.row ? t.wait_for_row(c.row, c.text) : t.wait_for(c.text)) << t.dump();
        ASSERT_TRUE(t.wait_keys_read());
        t.key("C-c");
        ASSERT_TRUE(t.wait_exit()) << t.dump();
        EXPECT_EQ(t.exit_status(), 0);
        e2e::expect_restored(t);
        EXPECT_TRUE(files_cleared());
        EXPECT_EQ(t.bells(), 0);
    }
}

// The state letter of process `pid` in /proc ('T' when stopped), 0 if gone.
char proc_state(pid_t pid) {
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    size_t paren = stat.rfind(')');
    return paren == std::string::npos || paren + 2 >= stat.size() ? 0 : stat[paren + 2];
}

constexpr const char* SHELL_PROMPT = "e2e$";

// How often `text` stands in the pane.
int rows_with(e2e::Tmux& t, const std::string& text) {
    int n = 0;
    for (const std::string& r : t.screen()) n += r.find(text) != std::string::npos;
    return n;
}

// An interactive shell with job control (no start-up files, no history
// file) in the pane, running the program.
class ShellJob {
public:
    explicit ShellJob(const std::string& dir)
        : t(dir, {"HISTFILE=", std::string("PS1=") + SHELL_PROMPT + " ", "bash", "--norc", "--noprofile", "-i"},
            "/usr/bin/env") {}
    // Starts the program from the shell and waits for its main menu.
    void start() {
        ASSERT_TRUE(t.wait_for(SHELL_PROMPT)) << t.dump();
        t.type(ORBMEND_BIN);
        t.key("Enter");
        ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
        shell = t.program_pid();
        ASSERT_GT(shell, 0);
        ASSERT_TRUE(t.wait_until([&] { return (program = e2e::child_pid(shell)) > 0; }));
    }
    // The program stopped, the shell told so and has the terminal back in
    // its normal state, and `jobs` lists it as stopped.
    void expect_stopped(int stops) {
        ASSERT_TRUE(t.wait_until([&] { return proc_state(program) == 'T'; })) << proc_state(program);
        ASSERT_TRUE(t.wait_until([&] { return rows_with(t, "Stopped") == stops; })) << t.dump();
        EXPECT_TRUE(t.wait_until([&] { return t.cursor_visible(); }));
        EXPECT_EQ(t.format("#{alternate_on}#{keypad_cursor_flag}#{keypad_flag}"), "000");
        EXPECT_EQ(rows_with(t, MAIN_PROMPT), 0) << t.dump();
        t.type("jobs");
        t.key("Enter");
        EXPECT_TRUE(t.wait_until([&] { return rows_with(t, "Stopped") == stops + 1; })) << t.dump();
    }
    // fg: the program runs again and shows `before` as it was.
    void expect_back(const std::vector<std::vector<e2e::StyledCell>>& before, bool cursor) {
        t.type("fg");
        t.key("Enter");
        ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
        EXPECT_TRUE(t.wait_until([&] { return same_screen(t.styled(), before); })) << t.dump();
        EXPECT_NE(proc_state(program), 'T');
        EXPECT_TRUE(t.wait_until([&] { return t.cursor_visible() == cursor; }));
    }
    static bool same_screen(const std::vector<std::vector<e2e::StyledCell>>& a,
                            const std::vector<std::vector<e2e::StyledCell>>& b) {
        for (size_t r = 0; r < a.size(); r++) {
            for (size_t c = 0; c < a[r].size(); c++) {
                if (a[r][c].ch != b[r][c].ch || a[r][c].pc_attr() != b[r][c].pc_attr()) return false;
            }
        }
        return true;
    }

    e2e::Tmux t;
    pid_t shell = 0;
    pid_t program = 0;
};

// Ctrl-Z hands the terminal back to the shell and stops the program; fg
// brings the screen back as it was, with the menu's highlight and a text
// field's cursor where they were; SIGTSTP from outside does the same.
TEST_F(JobsE2E, CtrlZSuspendsAndFgBringsTheScreenBack) {
    ShellJob job(dir.path());
    e2e::Tmux& t = job.t;
    ASSERT_TRUE(t.started());
    ASSERT_NO_FATAL_FAILURE(job.start());
    t.keys({"Down", "Down"});
    ASSERT_TRUE(t.wait_attr(38, 11, 4, 112)) << t.dump();
    auto menu = t.styled();

    t.key("C-z");
    ASSERT_NO_FATAL_FAILURE(job.expect_stopped(1));
    ASSERT_NO_FATAL_FAILURE(job.expect_back(menu, false));

    // In a text field: the text and the cursor come back, and typing goes on.
    t.type("6");
    ASSERT_TRUE(t.wait_for_row(7, "0-99")) << t.dump();
    t.type("12");
    ASSERT_TRUE(t.wait_for_row(7, "0-9912")) << t.dump();
    ASSERT_TRUE(t.wait_until([&] { return t.cursor_visible(); }));
    int col = t.cursor_col();
    auto field = t.styled();
    ASSERT_EQ(kill(job.program, SIGTSTP), 0);
    ASSERT_NO_FATAL_FAILURE(job.expect_stopped(3));
    t.type("fg");
    t.key("Enter");
    ASSERT_TRUE(t.wait_for_row(7, "0-9912")) << t.dump();
    EXPECT_TRUE(t.wait_until([&] { return ShellJob::same_screen(t.styled(), field); })) << t.dump();
    EXPECT_TRUE(t.wait_until([&] { return t.cursor_visible() && t.cursor_row() == 7 && t.cursor_col() == col; }));
    t.type("3");
    EXPECT_TRUE(t.wait_for_row(7, "0-99123")) << t.dump();
    t.key("Escape");
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    EXPECT_EQ(t.bells(), 0);

    // SIGSTOP cannot be caught: the shell writes over the program's screen,
    // and SIGCONT from fg has it drawn again.
    ASSERT_TRUE(t.wait_keys_read());
    auto again = t.styled();
    ASSERT_EQ(kill(job.program, SIGSTOP), 0);
    ASSERT_TRUE(t.wait_until([&] { return proc_state(job.program) == 'T'; }));
    ASSERT_TRUE(t.wait_for("Stopped")) << t.dump();
    ASSERT_NO_FATAL_FAILURE(job.expect_back(again, false));

    // The program ends as usual, then the shell.
    t.type("0");
    ASSERT_TRUE(t.wait_until([&] { return proc_state(job.program) == 0; })) << t.dump();
    ASSERT_TRUE(t.wait_for(SHELL_PROMPT)) << t.dump();
    t.type("exit");
    t.key("Enter");
    EXPECT_TRUE(t.wait_exit()) << t.dump();
}

}  // namespace
