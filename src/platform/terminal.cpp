// The ncurses backend: shows the screen model on the real terminal and turns
// the terminal's keys into PC key codes. Nothing else in the program sees
// curses (but the check of TERM before it starts); its macros (clear, move,
// refresh, ...) stay in this file.
#include "platform/terminal.h"

#include "platform/attrs.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/process.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int ESC_DELAY_MS = 25;
// Ctrl-C: raw mode gives it as a key; it ends the program only while the
// terminal is too small to show anything else.
constexpr int CTRL_C = 3;
// The longest escape sequence taken apart as one unknown key.
constexpr int SEQ_MAX = 32;
// Stands for a key the program does not know, on its way to translate().
constexpr int KEY_UNKNOWN = -2;

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) as curses colours.
constexpr short PC_COLOUR[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Curses key codes and the PC scan codes they stand for.
struct ScanKey {
    int curses_key;
    int scan;
};
const ScanKey SCAN_KEYS[] = {
    {KEY_HOME, SC_HOME},  {KEY_A1, SC_HOME},   {KEY_FIND, SC_HOME},   {KEY_UP, SC_UP},   {KEY_PPAGE, SC_PGUP},
    {KEY_A3, SC_PGUP},    {KEY_LEFT, SC_LEFT}, {KEY_RIGHT, SC_RIGHT}, {KEY_END, SC_END}, {KEY_C1, SC_END},
    {KEY_SELECT, SC_END}, {KEY_DOWN, SC_DOWN}, {KEY_NPAGE, SC_PGDN},  {KEY_C3, SC_PGDN}, {KEY_IC, SC_INS},
    {KEY_DC, SC_DEL},     {KEY_F(11), 133},    {KEY_F(12), 134},
};

// Application-keypad sequences and the characters the PC keypad gives for them.
struct KeypadChar {
    const char* seq;
    int ch;
};
const KeypadChar KEYPAD_CHARS[] = {
    {"\033Op", '0'}, {"\033Oq", '1'}, {"\033Or", '2'}, {"\033Os", '3'}, {"\033Ot", '4'}, {"\033Ou", '5'},
    {"\033Ov", '6'}, {"\033Ow", '7'}, {"\033Ox", '8'}, {"\033Oy", '9'}, {"\033Oj", '*'}, {"\033Ok", '+'},
    {"\033Ol", ','}, {"\033Om", '-'}, {"\033On", '.'}, {"\033Oo", '/'}, {"\033OX", '='},
};

struct Terminal : ConsoleBackend {
    int pending[2];  // translated codes not yet read (a scan code after its 0)
    int npending = 0;
    bool too_small = false;

    int read_key() override;
    bool key_waiting() override;
    void bell() override { beep(); }
    void present(const ScreenModel& m) override;
    bool quit_requested() override;
};

Terminal term;
bool started = false;
void (*quit_fn)() = nullptr;
chtype attr_map[256];  // PC attribute byte -> curses attributes, built once at start

volatile sig_atomic_t quit_signal = 0;
struct termios saved_tios;
bool have_saved_tios = false;
// Escape strings that undo the terminal modes, looked up at start so a crash
// handler can write them without calling into curses.
char restore_seq[256];
size_t restore_len = 0;

// Signals that end the program through the exit routine, so that changed
// slots are written back: the handler only sets a flag for the key reader.
// Every signal that asks a program to end is one, not only SIGTERM: a timer,
// a CPU limit or a stray kill must not lose the changes. In raw mode SIGINT
// and SIGQUIT come only from kill, never from a key.
constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1,
                                SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};
// Signals whose default action ends the program: the terminal is restored
// first, then the signal takes its default course.
constexpr int ENDING_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGXFSZ};

void on_quit_signal(int) { quit_signal = 1; }

// Last resort for a crash: put the terminal back the async-signal-safe way,
// then die of the same signal.
void on_fatal_signal(int sig) {
    if (have_saved_tios) tcsetattr(STDIN_FILENO, TCSANOW, &saved_tios);
    size_t done = 0;
    while (done < restore_len) {
        ssize_t n = write(STDOUT_FILENO, restore_seq + done, restore_len - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

void append_cap(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
    size_t n = std::strlen(s);
    if (restore_len + n >= sizeof restore_seq) return;
    std::memcpy(restore_seq + restore_len, s, n);
    restore_len += n;
}

void build_restore_seq() {
    restore_len = 0;
    for (const char* cap : {"sgr0", "cnorm", "clear", "rmkx", "rmcup"}) append_cap(cap);
}

void set_handler(int sig, void (*fn)(int), bool only_if_default) {
    struct sigaction old;
    if (only_if_default && (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL)) return;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = fn;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: the key reader must be woken
    sigaction(sig, &sa, nullptr);
}

void build_attr_map() {
    bool colour = has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 64;
    // Pair 0 cannot be redefined; with 65 pairs or more every combination gets
    // its own pair, else grey on black (the normal attribute) takes pair 0.
    bool spare = COLOR_PAIRS > 64;
    auto pair_of = [spare](int fg, int bg) { return spare ? bg * 8 + fg + 1 : (bg * 8 + fg) ^ ATTR_NORMAL; };
    if (colour) {
        for (int bg = 0; bg < 8; bg++) {
            for (int fg = 0; fg < 8; fg++) {
                int pair = pair_of(fg, bg);
                if (pair != 0) init_pair(static_cast<short>(pair), PC_COLOUR[fg], PC_COLOUR[bg]);
            }
        }
    }
    for (int a = 0; a < 256; a++) {
        int fg = a & ATTR_FG;
        int bg = (a & ATTR_BG) >> ATTR_BG_SHIFT;
        chtype at = A_NORMAL;
        if (colour) {
            at |= COLOR_PAIR(pair_of(fg, bg));
        } else if (bg != 0) {
            at |= A_REVERSE;  // ATTR_INVERSE, the menu highlight, without colours
        }
        if (a & ATTR_HIGH) at |= A_BOLD;
        if (a & ATTR_BLINK) at |= A_BLINK;
        attr_map[a] = at;
    }
}

// Writes `s` from row y on, broken at blanks to the terminal's width; returns
// the row after it.
int put_wrapped(int y, const char* s) {
    for (; y < LINES && *s; y++) {
        int n = static_cast<int>(std::strlen(s));
        if (n > COLS) {
            int cut = COLS;
            while (cut > 0 && s[cut] != ' ') cut--;
            n = cut > 0 ? cut : COLS;
        }
        mvaddnstr(y, 0, s, n);
        s += n;
        while (*s == ' ') s++;
    }
    return y;
}

// The notice of a terminal too small for the screen: the size needed and the
// size now, then the way out.
void draw_too_small() {
    char sizes[96];
    std::snprintf(sizes, sizeof sizes, "Orbmend needs an %dx%d terminal; this one is %dx%d.", SCR_COLS, SHORT_ROWS,
                  COLS, LINES);
    erase();
    put_wrapped(put_wrapped(0, sizes), "Make it larger, or press Ctrl-C to save and leave.");
    curs_set(0);
    refresh();
}

void Terminal::present(const ScreenModel& m) {
    if (LINES < SHORT_ROWS || COLS < SCR_COLS) {
        too_small = true;
        draw_too_small();
        return;
    }
    if (too_small) {
        too_small = false;
        erase();
    }
    // A terminal one row short shows the rows of the model that the screen
    // up at the moment uses.
    int rows = LINES < SCR_ROWS ? SHORT_ROWS : SCR_ROWS;
    int top = rows < SCR_ROWS ? m.short_top : 1;
    chtype row[SCR_COLS];
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < SCR_COLS; c++) {
            const Cell& cell = m.cells[top - 1 + r][c];
            row[c] = static_cast<chtype>(cell.ch) | attr_map[cell.attr];
        }
        mvaddchnstr(r, 0, row, SCR_COLS);
    }
    if (m.cursor == CURSOR_NORMAL && m.cy >= top && m.cy < top + rows) {
        move(m.cy - top, m.cx - 1);
        curs_set(1);
    } else {
        curs_set(0);
    }
    refresh();
}

// Turns one curses key into PC codes in term.pending. A key the program does
// not know becomes one extended key without a meaning, so that the screen it
// reaches rings the bell once for it.
void translate(int ch) {
    switch (ch) {
    case '\r':
    case '\n':
    case KEY_ENTER: ch = K_ENTER; break;
    case KEY_BACKSPACE: ch = K_BS; break;
    case 0: ch = KEY_UNKNOWN; break;  // a NUL byte would read as the start of an extended key
    default: break;
    }
    if (ch > 0 && ch < 256) {
        term.pending[0] = ch;
        term.npending = 1;
        return;
    }
    int scan = SC_UNKNOWN;
    if (ch >= KEY_F(1) && ch <= KEY_F(10)) scan = SC_F1 + (ch - KEY_F(1));
    for (const ScanKey& k : SCAN_KEYS) {
        if (k.curses_key == ch) scan = k.scan;
    }
    term.pending[0] = K_EXT;
    term.pending[1] = scan;
    term.npending = 2;
}

bool is_csi_body(int c) { return c >= 0x20 && c <= 0x3F; }
bool is_csi_final(int c) { return c >= 0x40 && c <= 0x7E; }

// What an Esc from the terminal stands for, told by what came at once after
// it: nothing, a lone Esc; a printable character, Alt with that key; "[" or
// "O", an escape sequence the terminal description does not name. The last
// two are one unknown key each, read whole. Anything else is left for the
// next read.
int after_escape() {
    int c = getch();
    if (c == ERR) return K_ESC;
    if (c == '[') {
        for (int n = 0; n < SEQ_MAX; n++) {
            c = getch();
            if (c == ERR || is_csi_final(c)) break;
            if (!is_csi_body(c)) {
                ungetch(c);
                break;
            }
        }
        return KEY_UNKNOWN;
    }
    if (c == 'O') {
        c = getch();
        if (c != ERR && !is_csi_final(c)) ungetch(c);
        return KEY_UNKNOWN;
    }
    if (c >= 0x20 && c < 0x7F) return KEY_UNKNOWN;
    ungetch(c);
    return K_ESC;
}

// A key while the notice of a too small terminal is up: Ctrl-C asks to leave
// through the exit routine, every other key is held back (nobody can see what
// it would do).
void small_terminal_key(int ch) {
    if (ch == CTRL_C) quit_signal = 1;
}

int take_pending() {
    int k = term.pending[0];
    term.pending[0] = term.pending[1];
    term.npending--;
    return k;
}

enum { POLL_NONE, POLL_CONSUMED, POLL_KEY };

// Reads what the terminal has without waiting: POLL_KEY when a key was
// queued, POLL_CONSUMED when only input that means nothing (or a resize) was
// read, POLL_NONE when there was no input at all. Handles a resize on the way.
int poll_key() {
    int result = POLL_NONE;
    for (;;) {
        int ch = getch();
        if (ch == ERR) return result;
        result = POLL_CONSUMED;
        if (ch == KEY_RESIZE) {
            term.present(screen());
            continue;
        }
        if (term.too_small) {
            small_terminal_key(ch);
            if (quit_signal) return result;
            continue;
        }
        translate(ch == K_ESC ? after_escape() : ch);
        return POLL_KEY;
    }
}

[[noreturn]] void check_quit() {
    quit_signal = 0;
    if (quit_fn) quit_fn();
    // The exit routine does not come back; were it to, end here rather than
    // wait for keys from a terminal that may be gone.
    terminal_stop();
    proc_exit(0);
}

int Terminal::read_key() {
    if (npending > 0) return take_pending();
    sigset_t block, old;
    sigemptyset(&block);
    for (int sig : QUIT_SIGNALS) sigaddset(&block, sig);
    sigaddset(&block, SIGWINCH);
    bool readable = false;
    for (;;) {
        // The signals stay blocked between the last look at the flag and the
        // wait, so one that comes in between still wakes the wait.
        sigprocmask(SIG_BLOCK, &block, &old);
        int got = quit_signal ? POLL_NONE : poll_key();
        // Readable but nothing to read is the end of input: the terminal has gone.
        bool gone = readable && got == POLL_NONE;
        if (quit_signal || gone || got == POLL_KEY) {
            sigprocmask(SIG_SETMASK, &old, nullptr);
            if (got == POLL_KEY) return take_pending();
            check_quit();
        }
        struct pollfd pfd = {STDIN_FILENO, POLLIN, 0};
        int n = ppoll(&pfd, 1, nullptr, &old);
        int err = errno;
        sigprocmask(SIG_SETMASK, &old, nullptr);
        readable = n > 0;
        // A terminal that hangs up or fails ends the program as SIGHUP does.
        if ((n < 0 && err != EINTR) || (n > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)))) check_quit();
    }
}

bool Terminal::quit_requested() { return quit_signal != 0; }

bool Terminal::key_waiting() {
    if (npending > 0 || quit_signal) return true;
    return poll_key() == POLL_KEY || quit_signal;
}

void stop_at_exit() { terminal_stop(); }

}  // namespace

bool terminal_start(void (*quit)()) {
    if (started) return true;
    quit_fn = quit;
    have_saved_tios = tcgetattr(STDIN_FILENO, &saved_tios) == 0;
    // Installed before curses starts, so curses leaves these signals to us.
    for (int sig : QUIT_SIGNALS) set_handler(sig, on_quit_signal, false);
    // A write to a pipe that nobody reads fails, and is reported, instead of
    // ending the program with the terminal raw.
    signal(SIGPIPE, SIG_IGN);
    if (newterm(nullptr, stdout, stdin) == nullptr) return false;
    started = true;
    static bool registered = false;
    if (!registered) registered = std::atexit(stop_at_exit) == 0;
    build_restore_seq();
    for (int sig : ENDING_SIGNALS) set_handler(sig, on_fatal_signal, true);
    set_escdelay(ESC_DELAY_MS);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    // The numeric keypad in application mode; some terminal descriptions
    // (tmux's among them) do not name these keys, and an unknown sequence
    // would read as Esc and two letters.
    if (key_defined("\033OM") == 0) define_key("\033OM", KEY_ENTER);
    for (const KeypadChar& k : KEYPAD_CHARS) {
        if (key_defined(k.seq) == 0) define_key(k.seq, k.ch);
    }
    meta(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    build_attr_map();
    console_set_backend(&term);
    return true;
}

void terminal_stop() {
    if (!started) return;
    started = false;
    if (console_backend() == &term) console_set_backend(nullptr);
    term.npending = 0;
    attrset(A_NORMAL);
    erase();
    curs_set(1);
    refresh();
    endwin();
}
