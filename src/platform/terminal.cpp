// The ncurses backend: shows the screen model on the real terminal and turns
// the terminal's keys into PC key codes. Nothing else in the program sees
// curses (but the check of TERM before it starts); its macros (clear, move,
// refresh, ...) stay in this file.
#include "platform/terminal.h"

#include "platform/attrmap.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/marks.h"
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
// Raw mode gives Ctrl-C and Ctrl-Z as keys: on every screen Ctrl-C leaves
// through the exit routine, as SIGINT does, and Ctrl-Z suspends the program.
constexpr int CTRL_C = 3;
constexpr int CTRL_Z = 26;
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
    int rows() override;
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

// Job control. A SIGTSTP from outside, like Ctrl-Z, only asks for a stop; the
// key reader puts the terminal back and stops the program from normal code.
// SIGCONT after any stop asks for the screen to be drawn again.
volatile sig_atomic_t stop_signal = 0;
volatile sig_atomic_t cont_signal = 0;
bool can_stop = false;  // false when SIGTSTP was ignored at start: the program is not to stop

void on_stop_signal(int) { stop_signal = 1; }
void on_cont_signal(int) { cont_signal = 1; }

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

// What this terminal can show. NO_COLOR set, to any value, asks for no colour.
TermLook terminal_look() {
    chtype can = termattrs();
    TermLook look = {
        false, 0, (can & A_BOLD) != 0, (can & A_BLINK) != 0, (can & A_REVERSE) != 0, (can & A_UNDERLINE) != 0};
    look.colour =
        std::getenv("NO_COLOR") == nullptr && has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 64;
    look.pairs = look.colour ? COLOR_PAIRS : 0;
    return look;
}

chtype curses_attr(const CellLook& l) {
    chtype at = COLOR_PAIR(l.pair);
    if (l.video & LOOK_BOLD) at |= A_BOLD;
    if (l.video & LOOK_UNDERLINE) at |= A_UNDERLINE;
    if (l.video & LOOK_REVERSE) at |= A_REVERSE;
    if (l.video & LOOK_BLINK) at |= A_BLINK;
    return at;
}

void build_attr_map() {
    TermLook look = terminal_look();
    if (look.colour) {
        // Pair 0 becomes the terminal's own foreground and background.
        use_default_colors();
        for (int bg = 0; bg < 8; bg++) {
            for (int fg = 0; fg < 8; fg++) {
                int pair = colour_pair(fg, bg, look.pairs);
                if (pair != 0) init_pair(static_cast<short>(pair), PC_COLOUR[fg], PC_COLOUR[bg]);
            }
        }
    }
    for (int a = 0; a < 256; a++) attr_map[a] = curses_attr(cell_look(a, look));
    marks_set_look(&look);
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

int Terminal::rows() { return started ? LINES : SCR_ROWS; }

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
    // A taller terminal shows the rows drawn below the model, and blank rows
    // where none is drawn.
    for (int r = SCR_ROWS; r < LINES; r++) {
        const Cell* below = below_row(r + 1);
        if (!below) {
            move(r, 0);
            clrtoeol();
            continue;
        }
        for (int c = 0; c < SCR_COLS; c++) row[c] = static_cast<chtype>(below[c].ch) | attr_map[below[c].attr];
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
        if (ch == CTRL_C) {
            quit_signal = 1;
            return result;
        }
        if (ch == CTRL_Z && can_stop) {
            stop_signal = 1;
            return result;
        }
        // While the notice of a too small terminal is up every other key is
        // held back: nobody can see what it would do.
        if (term.too_small) continue;
        translate(ch == K_ESC ? after_escape() : ch);
        return POLL_KEY;
    }
}

// Draws the whole screen anew from the model, whatever the terminal shows now.
void redraw() {
    clearok(curscr, TRUE);
    term.present(screen());
}

// Ctrl-Z or SIGTSTP: the terminal put back, the process group stopped as
// SIGTSTP's default does; once continued, the terminal set up again and the
// screen drawn as it was.
void stop_here() {
    stop_signal = 0;
    endwin();
    struct sigaction ours;
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    kill(0, SIGTSTP);
    // Continued (or never stopped: a process group without a job-control
    // shell drops the signal).
    sigaction(SIGTSTP, &ours, nullptr);
    cont_signal = 0;
    redraw();
}

// Does what a stop or a continue asked for. A stop the program could not
// see coming (SIGSTOP) left the terminal to the shell, which may have
// changed its modes and written over the screen: it is set up and drawn anew.
void job_control() {
    if (stop_signal) stop_here();
    if (cont_signal) {
        cont_signal = 0;
        endwin();
        redraw();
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
    sigaddset(&block, SIGTSTP);
    sigaddset(&block, SIGCONT);
    bool readable = false;
    for (;;) {
        // The signals stay blocked between the last look at the flags and the
        // wait, so one that comes in between still wakes the wait.
        sigprocmask(SIG_BLOCK, &block, &old);
        bool polled = !quit_signal && !stop_signal;
        int got = polled ? poll_key() : POLL_NONE;
        // Readable but nothing to read is the end of input: the terminal has gone.
        bool gone = polled && readable && got == POLL_NONE;
        if (quit_signal || gone || got == POLL_KEY) {
            sigprocmask(SIG_SETMASK, &old, nullptr);
            if (got == POLL_KEY) return take_pending();
            check_quit();
        }
        if (stop_signal || cont_signal) {
            sigprocmask(SIG_SETMASK, &old, nullptr);
            job_control();
            readable = false;
            continue;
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

// Long work asks here between its steps, so a SIGTSTP from outside stops it
// there too.
bool Terminal::quit_requested() {
    job_control();
    return quit_signal != 0;
}

bool Terminal::key_waiting() {
    for (;;) {
        if (npending > 0 || quit_signal) return true;
        int got = poll_key();
        if (!stop_signal) return got == POLL_KEY || quit_signal;
        job_control();
    }
}

void stop_at_exit() { terminal_stop(); }

// SIGTSTP and SIGCONT for the key reader. A SIGTSTP ignored at start (a
// parent that wants no stops) stays ignored, and Ctrl-Z is then a key
// without a meaning. Calls they interrupt are restarted (a write to the
// terminal or to a file goes on); the key reader's wait ends on any signal.
void take_job_control() {
    struct sigaction old;
    can_stop = sigaction(SIGTSTP, nullptr, &old) == 0 && old.sa_handler != SIG_IGN;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sa.sa_handler = on_stop_signal;
    if (can_stop) sigaction(SIGTSTP, &sa, nullptr);
    sa.sa_handler = on_cont_signal;
    sigaction(SIGCONT, &sa, nullptr);
}

}  // namespace

bool terminal_start(void (*quit)()) {
    if (started) return true;
    quit_fn = quit;
    have_saved_tios = tcgetattr(STDIN_FILENO, &saved_tios) == 0;
    // Installed before curses starts, so curses leaves these signals to us.
    for (int sig : QUIT_SIGNALS) set_handler(sig, on_quit_signal, false);
    take_job_control();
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
    marks_set_look(nullptr);
    attrset(A_NORMAL);
    erase();
    curs_set(1);
    refresh();
    endwin();
}
