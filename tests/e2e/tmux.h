#pragma once
// End-to-end harness: runs a program (the built orbmend by default) in its
// own tmux server on an 80x25 pane (or one of another size), types keys,
// reads the screen.
//
//   TempDir dir;                                   // from support/harness.h
//   e2e::Tmux t(dir.path(), {"-x", "a.txt"});     // orbmend -x a.txt, cwd = dir
//   ASSERT_TRUE(t.wait_for("Select Action")) << t.dump();
//   t.key("Down");                                 // tmux key names: Enter, Escape, Up, Down,
//   t.type("6");                                   //   Home, End, PageUp, PageDown, BSpace, DC, IC, F1...
//   EXPECT_EQ(t.attr_at(37, 10), 112);             // PC attribute of a cell (col, row from 1)
//   ASSERT_TRUE(t.wait_exit());
//   EXPECT_EQ(t.exit_status(), 0);
//
// Every wait polls the pane until its condition holds or the timeout passes
// (WAIT_MS by default); none sleeps a fixed time. The destructor ends a
// program still running with SIGTERM, then kills the server, whatever happened. The pane runs TERM=tmux-256color. The
// program is started by a small shell that writes its exit status to a file outside the working directory and then
// keeps the pane open, so the screen the program leaves behind can still be read after it ended.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

constexpr int WAIT_MS = 10000;

// One cell as tmux holds it. Colours are 0-7 (curses order is the ANSI order),
// -1 for the terminal's default.
struct StyledCell {
    char ch = ' ';
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    // The PC attribute byte this cell shows: ANSI colours back to PC order,
    // reverse video swapped, default colours taken as grey on black.
    int pc_attr() const;
};

// Parses `capture-pane -e -p` output into 25 rows of 80 cells.
std::vector<std::vector<StyledCell>> parse_styled(const std::string& captured);

// True when a tmux can be run from PATH.
bool tmux_found();

// A running child of process `parent`, 0 if it has none.
pid_t child_pid(pid_t parent);

class Tmux {
public:
    Tmux(const std::string& dir, const std::vector<std::string>& args = {}, const std::string& program = ORBMEND_BIN);
    // The built orbmend with `args` on a pane of cols x rows.
    Tmux(const std::string& dir, int cols, int rows, const std::vector<std::string>& args = {});
    ~Tmux();
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    bool started() const { return started_; }

    void type(const std::string& text);  // literal characters
    void key(const std::string& name);   // one tmux key name
    void keys(const std::vector<std::string>& names);

    std::vector<std::string> screen();              // 25 rows, trailing blanks removed
    std::string row(int r);                         // row r (1-based)
    std::string dump();                             // the screen, numbered, for failure messages
    std::vector<std::vector<StyledCell>> styled();  // [row-1][col-1]
    int attr_at(int col, int row);                  // PC attribute of one cell
    // True when every cell of the text `len` cells from (col, row) has attribute a.
    bool attr_run(int col, int row, int len, int a);

    bool wait_until(const std::function<bool()>& cond, int timeout_ms = WAIT_MS);
    bool wait_for(const std::string& text, int timeout_ms = WAIT_MS);               // anywhere
    bool wait_for_row(int row, const std::string& text, int timeout_ms = WAIT_MS);  // in that row
    bool wait_attr(int col, int row, int len, int a, int timeout_ms = WAIT_MS);

    bool wait_exit(int timeout_ms = WAIT_MS);  // the program has ended
    int exit_status();                         // its status (128 + n for signal n); -1 not yet
    pid_t program_pid();                       // the program's process, 0 if not running
    // Waits until the program has read every key sent so far (its terminal's
    // input queue is empty): to check that keys were taken and did nothing.
    bool wait_keys_read(int timeout_ms = WAIT_MS);

    int bells();  // bells rung so far
    bool wait_bells(int n, int timeout_ms = WAIT_MS);

    std::string format(const std::string& fmt);  // a tmux format of the pane (#{cursor_flag} ...)
    bool cursor_visible() { return format("#{cursor_flag}") == "1"; }
    int cursor_col() { return std::stoi(format("#{cursor_x}")) + 1; }
    int cursor_row() { return std::stoi(format("#{cursor_y}")) + 1; }
    void resize(int cols, int rows);

private:
    void start(const std::string& dir, const std::vector<std::string>& args, const std::string& program, int cols,
               int rows);
    int tmux(const std::vector<std::string>& args, std::string* out = nullptr);

    std::string socket_;
    std::string work_;  // the harness's own files: exit status, bell log
    bool started_ = false;
};

}  // namespace e2e
