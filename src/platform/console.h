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
    int cx;           // cursor column, 1..80
    int cy;           // cursor row, 1..25
    uint8_t attr;     // current attribute
    int cursor;       // CURSOR_HIDDEN or CURSOR_NORMAL
};

// Where keys come from and where the model is shown.
struct ConsoleBackend {
    virtual ~ConsoleBackend() = default;
    virtual int read_key() = 0;      // waits; PC codes (0 then a scan code for extended keys)
    virtual bool key_waiting() = 0;
    virtual void bell() = 0;
    virtual void present(const ScreenModel&) {}
};

void console_set_backend(ConsoleBackend* be);
ConsoleBackend* console_backend();
const ScreenModel& screen();
void screen_reset();  // blank screen in ATTR_NORMAL, cursor at 1,1, ATTR_NORMAL, cursor shown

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
void setcursortype(int shape);
int getkey();  // waits for a key from the backend, which must be installed
bool kbhit();

// Reading the model (tests and the terminal backend).
int screen_attr_at(int col, int row);
int screen_char_at(int col, int row);
// The 80 characters of a row, terminated.
void screen_row_text(int row, char* out, int outsize);
