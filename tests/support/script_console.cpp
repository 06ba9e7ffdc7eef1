/*
 * Serves queued codes as keys and records what the program draws and sounds. type, key and ext
 * append to the script and return the console, so calls chain; read_key consumes the queues, and
 * the text helpers turn live or kept cells into strings.
 */
#include "support/script_console.h"

ScriptConsole::ScriptConsole() : before_(console_backend()) {
    screen_reset();
    console_set_backend(this);
}

ScriptConsole::~ScriptConsole() {
    // A backend installed since then stays in place.
    if (console_backend() == this) console_set_backend(before_);
}

ScriptConsole& ScriptConsole::type(const std::string& text) {
    for (unsigned char c : text) keys.push_back(c);
    return *this;
}

ScriptConsole& ScriptConsole::key(int code) {
    keys.push_back(code);
    return *this;
}

ScriptConsole& ScriptConsole::ext(int scan) {
    keys.push_back(0);
    keys.push_back(scan);
    return *this;
}

int ScriptConsole::read_key() {
    // Chosen before the hook runs, so busy keys it adds while the script is being read wait for
    // the next read.
    std::deque<int>& from = busy_keys.empty() ? keys : busy_keys;
    if (!from.empty() && before_read) before_read(from.front());
    // Taken after the hook, so its drawing shows, and before the throw.
    snaps.push_back(screen());
    std::vector<std::string> below;
    for (int r = SCR_ROWS + 1; r <= SCR_ROWS + below_rows(); r++) {
        const Cell* cells = below_row(r);
        std::string text;
        for (int c = 0; c < SCR_COLS; c++) text += static_cast<char>(cells[c].ch);
        // For an all-blank row npos + 1 wraps to 0, which erases everything.
        text.erase(text.find_last_not_of(' ') + 1);
        below.push_back(text);
    }
    belows.push_back(below);
    if (from.empty()) throw ScriptExhausted();
    int k = from.front();
    from.pop_front();
    reads++;
    return k;
}

bool ScriptConsole::key_waiting() { return !busy_keys.empty() || !keys.empty(); }

void ScriptConsole::bell() { bells++; }

void ScriptConsole::present(const ScreenModel& m) {
    presented.push_back(m);
    if (on_present) on_present(m);
}

void ScriptConsole::drop_keys() {
    dropped += static_cast<int>(busy_keys.size());
    busy_keys.clear();
}

std::string snap_text(const ScreenModel& m, int col, int row, int len) {
    std::string s;
    // Stops at the last column, so the result can be shorter than len; row is not checked.
    for (int c = col; c < col + len && c <= SCR_COLS; c++) s += static_cast<char>(m.cells[row - 1][c - 1].ch);
    return s;
}

std::string screen_text(int col, int row, int len) { return snap_text(screen(), col, row, len); }

std::string snap_line(const ScreenModel& m, int row) {
    std::string s = snap_text(m, 1, row, SCR_COLS);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string screen_line(int row) { return snap_line(screen(), row); }
