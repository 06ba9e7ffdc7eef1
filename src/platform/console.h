#pragma once
#include <cstdint>

// The 80 x 25 text console every screen draws on. All drawing goes into the
// screen model below; a backend shows the model and supplies the keys.

constexpr int SCR_COLS = 80;
constexpr int SCR_ROWS = 25;

enum : int { CURSOR_HIDDEN = 0, CURSOR_NORMAL = 1 };

// The character that sounds the bell instead of being drawn.
constexpr int BELL = 7;

struct Cell {
    uint8_t ch;
    uint8_t attr;
};

struct ScreenModel {
    Cell cells[SCR_ROWS][SCR_COLS];
    int cx;         // cursor column, 1..80
    int cy;         // cursor row, 1..25
    uint8_t attr;   // current attribute
    int cursor;     // CURSOR_HIDDEN or CURSOR_NORMAL
    bool past_end;  // cut output has filled column 80: the rest of the line is dropped
    int short_top;  // first row a 24-row terminal shows: 1, or 2 while the chooser is up
};

// Where keys come from and where the model is shown.
struct ConsoleBackend {
    virtual ~ConsoleBackend() = default;
    virtual int read_key() = 0;  // waits; PC codes (0 then a scan code for extended keys)
    virtual bool key_waiting() = 0;
    virtual void bell() = 0;
    virtual void present(const ScreenModel&) {}  // shows the model, without waiting
    // Throws away the keys typed so far.
    virtual void drop_keys() {
        while (key_waiting()) read_key();
    }
    // Whether the program has been asked to end (SIGTERM, SIGHUP) and should
    // stop long work at the next point where it can.
    virtual bool quit_requested() { return false; }
    // How many rows the terminal has; the model's when it cannot tell.
    virtual int rows() { return SCR_ROWS; }
};

void console_set_backend(ConsoleBackend* be);
ConsoleBackend* console_backend();
const ScreenModel& screen();
void screen_reset();  // blank screen in ATTR_NORMAL, cursor at 1,1, ATTR_NORMAL, cursor shown
// Puts back a screen kept from screen(): its cells, cursor, attribute and
// cursor shape, as a screen drawn over it (help) found them.
void screen_restore(const ScreenModel& m);

// A terminal of 24 rows shows rows 1 to 24 of the model; the directory chooser,
// which leaves row 1 empty and uses row 25, asks for rows 2 to 25 while it is up.
constexpr int SHORT_ROWS = SCR_ROWS - 1;
void screen_short_top(int row);

// Rows below the model, for the one screen that fills a taller terminal
// (the pick list); every other screen draws on the model alone and leaves
// none. Row numbers go on from the model's: SCR_ROWS + 1 is the first.
constexpr int BELOW_MAX = 75;
// The rows the terminal has, as the backend tells (SCR_ROWS without one).
int console_rows();
// Row `row` below the model (SCR_ROWS + 1 .. SCR_ROWS + BELOW_MAX, others are
// ignored) becomes `text` in attribute attr, cut at column 80, blanks after
// it, anything not printable replaced as on the model. The rows between the
// model and it become blank rows of the screen.
void below_put(int row, int attr, const char* text);
// No rows below the model any more.
void below_clear();
// How many rows below the model are drawn, and one of them (null when not
// drawn).
int below_rows();
const Cell* below_row(int row);

// The console operations.
void clrscr();
void clreol();
void gotoxy(int col, int row);
int wherex();
int wherey();
void textattr(int a);
void textcolor(int c);
void highvideo();
void lowvideo();
int cprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void cputs(const char* s);
void putch(int c);
// Output cut at column 80: what passes the last column of a row is dropped up
// to the next carriage return or line feed, instead of going on to the next row.
int cprintf_cut(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void cputs_cut(const char* s);
void setcursortype(int shape);
int getkey();  // waits for a key from the backend, which must be installed
bool kbhit();
// Shows the model now: commands call it after their status word, before work
// that takes time, since the terminal is otherwise drawn only when a key is read.
void present();
// Throws away the keys typed so far (while a command worked).
void dropkeys();
// Whether the program has been asked to end (SIGTERM, SIGHUP): long work
// stops at its next safe point and leaves the rest to the exit routine.
bool quitrequested();

// Reading the model (tests and the terminal backend).
int screen_attr_at(int col, int row);
int screen_char_at(int col, int row);
// The 80 characters of a row, terminated.
void screen_row_text(int row, char* out, int outsize);
