/*
 * Drives a program inside a private tmux server and reads back what it shows. Each action or query
 * forks a tmux client through run(): keys go in with send-keys, and the screen comes back from
 * capture-pane, as plain rows or as cells parsed from the escape sequences. The waits share one
 * polling loop that re-reads this state until a condition holds. Exit status and bells travel
 * through files in a temporary directory, written by the wrapper shell and a tmux hook, so they
 * can be read after the program has ended. The constructor must have started the server before a
 * wait can succeed.
 */
#include "e2e/tmux.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace e2e {

namespace {

// Captures are brought to this size whatever the pane's size, so on an 80x24 pane row 25 exists
// and reads as empty.
constexpr int ROWS = 25;
constexpr int COLS = 80;
constexpr int POLL_MS = 20;

// Runs argv without a shell; collects standard output. Returns the exit status.
int run(const std::vector<std::string>& argv, std::string* out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            // A caller that passes no `out` gets the output discarded; this replaces the pipe set
            // up just above.
            if (!out) dup2(devnull, STDOUT_FILENO);
        }
        close(fds[0]);
        close(fds[1]);
        unsetenv("TMUX");  // the tests may themselves run inside tmux
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // _exit skips the exit handlers and stdio buffers copied from the test process, which
        // would otherwise run or be flushed twice.
        _exit(127);
    }
    // The parent must drop its own write end, or the read loop below would never see end of file.
    close(fds[1]);
    std::string data;
    char chunk[4096];
    ssize_t n;
    // The pipe is drained before waitpid, so a child with more output than the pipe holds cannot
    // block while the parent waits for it.
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) data.append(chunk, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (out) *out = data;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty string; exit_status(), bells() and child_pid() rely
// on this for files that do not exist yet or have vanished.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
    return s;
}

// SGR parameters onto a cell's style.
void apply_sgr(const std::vector<int>& p, StyledCell& st) {
    // ESC [ m without parameters means the same as ESC [ 0 m.
    if (p.empty()) {
        st = StyledCell{};
        return;
    }
    for (size_t i = 0; i < p.size(); i++) {
        int v = p[i];
        if (v == 0) {
            st = StyledCell{};
        } else if (v == 1) {
            st.bold = true;
        } else if (v == 22) {
            st.bold = false;
        } else if (v == 5 || v == 6) {
            st.blink = true;
        } else if (v == 25) {
            st.blink = false;
        } else if (v == 7) {
            st.reverse = true;
        } else if (v == 27) {
            st.reverse = false;
        } else if (v >= 30 && v <= 37) {
            st.fg = v - 30;
        } else if (v == 39) {
            st.fg = -1;
        } else if (v >= 40 && v <= 47) {
            st.bg = v - 40;
        } else if (v == 49) {
            st.bg = -1;
        } else if (v >= 90 && v <= 97) {
            // Bright colours become base colour plus bold, as the PC attribute has them: 93 gives
            // fg 3 and bold, which pc_attr() turns into 6 | 8 = 14.
            st.fg = v - 90;
            st.bold = true;
        } else if (v >= 100 && v <= 107) {
            st.bg = v - 100;
        } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            int c = p[i + 2];
            // Palette entries 0 to 15 fold onto the eight base colours, so 12 becomes 4, with bold
            // if it is a foreground. Higher entries have no PC equivalent here and count as the
            // default.
            int colour = c < 16 ? c & 7 : -1;
            if (v == 38) {
                st.fg = colour;
                if (c >= 8 && c < 16) st.bold = true;
            } else {
                st.bg = colour;
            }
            i += 2;
        } else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
            // An RGB colour leaves the style alone, but its components must be skipped: in
            // 38;2;1;5;7 the last three would otherwise switch on bold, blink and reverse.
            i += 4;
        }
    }
}

std::atomic<int> counter{0};

}  // namespace

// Builds background in bits 4 to 6, foreground in bits 0 to 2, bold as 8 and blink as 128.
// Defaults are resolved before the swap, so reversed default colours give 0x70 = 112, the same as
// black on white. Bold is added after the swap and therefore always brightens the resulting
// foreground: bold white on black is 15, and 143 when it blinks.
int StyledCell::pc_attr() const {
    // ANSI order (black, red, green, yellow, blue, magenta, cyan, white) to PC order.
    static const int to_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    int f = fg < 0 ? 7 : to_pc[fg & 7];
    int b = bg < 0 ? 0 : to_pc[bg & 7];
    if (reverse) std::swap(f, b);
    return (b << 4) | f | (bold ? 0x08 : 0) | (blink ? 0x80 : 0);
}

std::vector<std::vector<StyledCell>> parse_styled(const std::string& text) {
    std::vector<std::vector<StyledCell>> rows;
    std::vector<StyledCell> line;
    StyledCell st;  // tmux carries the style from one line to the next
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            rows.push_back(line);
            line.clear();
        } else if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
            size_t j = i + 2;
            std::vector<int> params;
            // -1 means no digit seen yet, which tells an omitted parameter from a 0: "1;31" gives
            // {1, 31}, ";1" gives {0, 1}, and no parameters at all gives an empty list.
            int cur = -1;
            while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == ';')) {
                if (text[j] == ';') {
                    params.push_back(cur < 0 ? 0 : cur);
                    cur = -1;
                } else {
                    cur = (cur < 0 ? 0 : cur * 10) + (text[j] - '0');
                }
                j++;
            }
            if (cur >= 0) params.push_back(cur);
            // Sequences with another final byte are consumed without effect. i then rests on the
            // final byte, and the loop's increment steps past it.
            if (j < text.size() && text[j] == 'm') apply_sgr(params, st);
            i = j;
        } else if (c == 0x1B && i + 1 < text.size() && text[i + 1] == ']') {
            // An OSC string (hyperlinks): skip to its terminator.
            size_t j = i + 2;
            while (j < text.size() && text[j] != 0x07 &&
                   !(text[j] == 0x1B && j + 1 < text.size() && text[j + 1] == '\\'))
                j++;
            i = (j < text.size() && text[j] == 0x1B) ? j + 1 : j;
        } else if ((c & 0xC0) != 0x80) {
            // UTF-8 continuation bytes never get here, so a three-byte line-drawing character
            // takes one cell, shown as '?', and the columns after it stay aligned.
            StyledCell cell = st;
            cell.ch = c < 0x80 ? static_cast<char>(c) : '?';
            line.push_back(cell);
        }
    }
    if (!line.empty()) rows.push_back(line);
    // Missing rows and cells are filled with blank default-style cells, whose attribute is 7, so
    // callers can index the full 25x80 grid.
    rows.resize(ROWS);
    for (auto& r : rows) r.resize(COLS);
    return rows;
}

bool tmux_found() { return run({"tmux", "-V"}, nullptr) == 0; }

Tmux::Tmux(const std::string& dir, const std::vector<std::string>& args, const std::string& program) {
    start(dir, args, program, COLS, ROWS);
}

Tmux::Tmux(const std::string& dir, int cols, int rows, const std::vector<std::string>& args) {
    start(dir, args, ORBMEND_BIN, cols, rows);
}

void Tmux::start(const std::string& dir, const std::vector<std::string>& args, const std::string& program, int cols,
                 int rows) {
    // Process id plus counter gives each object its own socket name, so terminals in one test
    // process or in parallel ones do not share a server.
    socket_ = "orbmend-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    char tmpl[] = "/tmp/orbmend-e2e-XXXXXX";
    // started_ stays false here, which makes every later wait return false at once instead of
    // running to its timeout.
    if (mkdtemp(tmpl) == nullptr) return;
    work_ = tmpl;
    // The shell records the status where the scenario's directory cannot see
    // it, then keeps the pane (and the screen the program left) alive.
    std::string script = "\"$0\" \"$@\"; echo $? > '" + work_ + "/status'; exec sleep 100000";
    // All of this is one tmux command line, with ";" as a separate argument between commands. The
    // options come before new-session so that they already hold when the pane is created: the
    // status line would otherwise take a row from the program, and default-terminal sets the
    // pane's TERM. The empty configuration file keeps the user's own settings out.
    std::vector<std::string> cmd = {"-f",
                                    "/dev/null",
                                    "set-option",
                                    "-g",
                                    "status",
                                    "off",
                                    ";",
                                    "set-option",
                                    "-g",
                                    "default-terminal",
                                    "tmux-256color",
                                    ";",
                                    "set-option",
                                    "-g",
                                    "monitor-bell",
                                    "on",
                                    ";",
                                    "set-option",
                                    "-g",
                                    "bell-action",
                                    "any",
                                    ";",
                                    "set-hook",
                                    "-g",
                                    "alert-bell",
                                    "run-shell \"echo b >> '" + work_ + "/bells'\"",
                                    ";",
                                    "new-session",
                                    "-d",
                                    "-s",
                                    "e2e",
                                    "-x",
                                    std::to_string(cols),
                                    "-y",
                                    std::to_string(rows),
                                    "-c",
                                    dir,
                                    "/bin/sh",
                                    "-c",
                                    script,
                                    program};
    // After `sh -c script`, the program is $0 and these become "$@", so arguments with spaces or
    // quotes reach it unchanged.
    cmd.insert(cmd.end(), args.begin(), args.end());
    started_ = tmux(cmd) == 0;
}

Tmux::~Tmux() {
    // A program still running is ended the orderly way first, while its
    // terminal exists; killing the server under it would hang it up mid-way.
    if (started_ && exit_status() < 0) {
        // The process is looked up through the tmux server, so this has to come before
        // kill-server.
        if (pid_t pid = program_pid(); pid > 0) {
            kill(pid, SIGTERM);
            if (!wait_exit()) kill(pid, SIGKILL);
        }
    }
    tmux({"kill-server"});
    // Without a work directory the paths below would point into the root directory. The files go
    // first because rmdir removes only an empty directory.
    if (!work_.empty()) {
        unlink((work_ + "/status").c_str());
        unlink((work_ + "/bells").c_str());
        rmdir(work_.c_str());
    }
}

int Tmux::tmux(const std::vector<std::string>& args, std::string* out) {
    std::vector<std::string> argv = {"tmux", "-L", socket_};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv, out);
}

// With -l tmux does not look up key names, so "Enter" is typed as five letters.
void Tmux::type(const std::string& text) { tmux({"send-keys", "-t", "e2e", "-l", text}); }

void Tmux::key(const std::string& name) { tmux({"send-keys", "-t", "e2e", name}); }

// The names go to send-keys as they are, so the list may start with an option: {"-H", "1b", "4f",
// "5a"} sends those three bytes in one go.
void Tmux::keys(const std::vector<std::string>& names) {
    std::vector<std::string> args = {"send-keys", "-t", "e2e"};
    args.insert(args.end(), names.begin(), names.end());
    tmux(args);
}

std::vector<std::string> Tmux::screen() {
    std::string out;
    tmux({"capture-pane", "-p", "-t", "e2e"}, &out);
    std::vector<std::string> rows;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) rows.push_back(rtrim(line));
    rows.resize(ROWS);
    return rows;
}

// r must lie in 1 to 25. Each call captures the pane again, so two calls may see different
// moments; use screen() to compare rows of one picture.
std::string Tmux::row(int r) { return screen()[static_cast<size_t>(r - 1)]; }

std::string Tmux::dump() {
    std::string s = "\n";
    std::vector<std::string> rows = screen();
    for (int r = 0; r < ROWS; r++) {
        char num[8];
        std::snprintf(num, sizeof num, "%2d|", r + 1);
        s += num + rows[static_cast<size_t>(r)] + "\n";
    }
    return s;
}

std::vector<std::vector<StyledCell>> Tmux::styled() {
    std::string out;
    tmux({"capture-pane", "-p", "-e", "-t", "e2e"}, &out);
    return parse_styled(out);
}

int Tmux::attr_at(int col, int row) {
    return styled()[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)].pc_attr();
}

// All cells come from a single capture. The run must stay inside the 25x80 grid, as the indexes
// are not checked.
bool Tmux::attr_run(int col, int row, int len, int a) {
    auto cells = styled();
    for (int c = col; c < col + len; c++) {
        if (cells[static_cast<size_t>(row - 1)][static_cast<size_t>(c - 1)].pc_attr() != a) return false;
    }
    return true;
}

// The condition is tested before the deadline, so it runs at least once, and once more after the
// last sleep. The steady clock keeps the timeout independent of changes to the system time.
bool Tmux::wait_until(const std::function<bool()>& cond, int timeout_ms) {
    if (!started_) return false;  // no server: nothing will ever appear
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (cond()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
    }
}

bool Tmux::wait_for(const std::string& text, int timeout_ms) {
    return wait_until(
        [&] {
            for (const std::string& r : screen()) {
                if (r.find(text) != std::string::npos) return true;
            }
            return false;
        },
        timeout_ms);
}

bool Tmux::wait_for_row(int row, const std::string& text, int timeout_ms) {
    // The parameter hides the method of the same name, hence this->.
    return wait_until([&] { return this->row(row).find(text) != std::string::npos; }, timeout_ms);
}

bool Tmux::wait_attr(int col, int row, int len, int a, int timeout_ms) {
    return wait_until([&] { return attr_run(col, row, len, a); }, timeout_ms);
}

int Tmux::exit_status() {
    std::string s = slurp(work_ + "/status");
    // The shell creates the file before echo fills it; only the closing newline shows that the
    // number is complete.
    if (s.empty() || s.back() != '\n') return -1;
    return std::atoi(s.c_str());
}

bool Tmux::wait_exit(int timeout_ms) {
    return wait_until([&] { return exit_status() >= 0; }, timeout_ms);
}

pid_t Tmux::program_pid() {
    // Once the program has ended, the shell replaces itself with sleep under the same process id.
    // That has no child, so the result is then 0.
    std::string shell = format("#{pane_pid}");
    if (shell.empty()) return 0;
    // The program is the wrapper shell's child.
    return child_pid(static_cast<pid_t>(std::atoi(shell.c_str())));
}

pid_t child_pid(pid_t parent) {
    DIR* d = opendir("/proc");
    if (!d) return 0;
    pid_t found = 0;
    while (dirent* e = readdir(d)) {
        if (!std::isdigit(static_cast<unsigned char>(e->d_name[0]))) continue;
        std::string stat = slurp(std::string("/proc/") + e->d_name + "/stat");
        // The command name stands in parentheses and may itself contain spaces or ')', so fields
        // are counted from the last one: in "12 (a) b) S 7" the state is S and the parent 7. A
        // process that vanished meanwhile gives an empty string and is passed over.
        size_t paren = stat.rfind(')');
        if (paren == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        // A zombie has ended and only waits for its parent to collect it, so it does not count as
        // running.
        if (std::sscanf(stat.c_str() + paren + 1, " %c %d", &state, &ppid) == 2 && ppid == parent && state != 'Z') {
            found = static_cast<pid_t>(std::atoi(e->d_name));
            break;
        }
    }
    closedir(d);
    return found;
}

bool Tmux::wait_keys_read(int timeout_ms) {
    return wait_until(
        [&] {
            pid_t pid = program_pid();
            if (pid == 0) return false;
            // Opening the program's descriptor 0 through /proc reaches the same terminal from
            // outside. O_NOCTTY keeps it from becoming the test's controlling terminal. If the
            // program has ended, there is no process to ask and the wait runs out.
            int fd = open(("/proc/" + std::to_string(pid) + "/fd/0").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
            if (fd < 0) return false;
            int queued = -1;
            int rc = ioctl(fd, FIONREAD, &queued);
            close(fd);
            return rc == 0 && queued == 0;
        },
        timeout_ms);
}

// The alert-bell hook appends one line per alert, so the newlines are the count; no file yet means
// 0.
int Tmux::bells() {
    std::string s = slurp(work_ + "/bells");
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

bool Tmux::wait_bells(int n, int timeout_ms) {
    // More bells than n also satisfy this, so a test that needs an exact number checks bells()
    // afterwards.
    return wait_until([&] { return bells() >= n; }, timeout_ms);
}

std::string Tmux::format(const std::string& fmt) {
    std::string out;
    tmux({"display-message", "-p", "-t", "e2e", fmt}, &out);
    return rtrim(out);
}

void Tmux::resize(int cols, int rows) {
    tmux({"resize-window", "-t", "e2e", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

}  // namespace e2e
