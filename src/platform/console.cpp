/*
 * Keeps the 80 by 25 screen in memory and turns output calls into changes to its cells. Text from
 * cprintf, cputs and putch passes byte by byte through put_one, which stores each character with
 * the current attribute and moves the cursor. Drawing shows on the terminal only when getkey or
 * present hands the model to the installed backend; the bell goes there at once. Rows below the
 * screen are held apart from the model, so clearing or restoring the screen leaves them alone.
 */
#include "platform/console.h"

#include "platform/attrs.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

ScreenModel model;
ConsoleBackend* backend = nullptr;
Cell below[BELOW_MAX][SCR_COLS];
// Rows of `below` from this index on may hold old cells; below_put blanks them before they count
// as drawn.
int nbelow = 0;

// The byte a cell shows for c: anything that is not printable ASCII gets a
// stand-in, so bulletin text can never reach the terminal as a control
// sequence.
unsigned char shown_byte(unsigned char c) { return c < 0x20 || c >= 0x7F ? '?' : c; }

void blank_cells(Cell* from, int n) {
    for (int i = 0; i < n; i++) from[i] = Cell{' ', model.attr};
}

void scroll_up() {
    std::memmove(&model.cells[0][0], &model.cells[1][0], sizeof(Cell) * SCR_COLS * (SCR_ROWS - 1));
    blank_cells(&model.cells[SCR_ROWS - 1][0], SCR_COLS);
}

// Keeps the column, so text needs "\r\n" to go on at column 1. On row 25 the cells move up instead
// of the cursor.
void line_feed() {
    if (model.cy < SCR_ROWS) {
        model.cy++;
    } else {
        scroll_up();
    }
}

// One byte of output. With `cut` a character that would pass column 80 is
// dropped; plain output goes on at column 1 of the next row.
void put_one(unsigned char c, bool cut) {
    if (c == '\r') {
        model.cx = 1;
        model.past_end = false;
        return;
    }
    if (c == '\n') {
        line_feed();
        return;
    }
    if (c == BELL) {
        if (backend) backend->bell();
        return;
    }
    if (model.past_end) {
        if (cut) return;
        // Cut output left the cursor on column 80; without this late wrap, plain output would
        // overwrite the character there.
        model.past_end = false;
        model.cx = 1;
        line_feed();
    }
    model.cells[model.cy - 1][model.cx - 1] = Cell{shown_byte(c), model.attr};
    if (model.cx < SCR_COLS) {
        model.cx++;
    } else if (cut) {
        model.past_end = true;
    } else {
        // Plain output wraps at once: a character put at column 80 of row 25 already scrolls row 1
        // away.
        model.cx = 1;
        line_feed();
    }
}

void put_text(const char* s, bool cut) {
    for (; *s; s++) put_one(static_cast<unsigned char>(*s), cut);
}

int put_formatted(bool cut, const char* fmt, va_list ap) {
    char text[1024];
    // Text past 1023 bytes is not drawn, yet n is the full formatted length.
    int n = std::vsnprintf(text, sizeof text, fmt, ap);
    if (n < 0) return n;
    put_text(text, cut);
    return n;
}

// Fills the model during static initialisation. Left zeroed, its cursor would be at 0,0 and
// put_one would index before the first cell.
struct Init {
    Init() { screen_reset(); }
} init;

}  // namespace

void console_set_backend(ConsoleBackend* be) { backend = be; }
ConsoleBackend* console_backend() { return backend; }
const ScreenModel& screen() { return model; }

void screen_reset() {
    // Set before clrscr, whose blanks take the current attribute.
    model.attr = ATTR_NORMAL;
    model.cursor = CURSOR_NORMAL;
    model.short_top = 1;
    clrscr();
}

void screen_restore(const ScreenModel& m) { model = m; }

void clrscr() {
    blank_cells(&model.cells[0][0], SCR_COLS * SCR_ROWS);
    model.cx = 1;
    model.cy = 1;
    model.past_end = false;
}

void screen_short_top(int row) { model.short_top = row; }

void clreol() { blank_cells(&model.cells[model.cy - 1][model.cx - 1], SCR_COLS - model.cx + 1); }

void gotoxy(int col, int row) {
    // Positions outside the screen are ignored, as the PC console does.
    if (col < 1 || col > SCR_COLS || row < 1 || row > SCR_ROWS) return;
    model.cx = col;
    model.cy = row;
    model.past_end = false;
}

int wherex() { return model.cx; }
int wherey() { return model.cy; }

void textattr(int a) { model.attr = static_cast<uint8_t>(a); }
// Keeps the background and takes the rest from c: attribute 112 with colour 15 gives 127.
void textcolor(int c) {
    model.attr = static_cast<uint8_t>((model.attr & ATTR_BG) | (c & (ATTR_BLINK | ATTR_HIGH | ATTR_FG)));
}
void highvideo() { model.attr = static_cast<uint8_t>(model.attr | ATTR_HIGH); }
void lowvideo() { model.attr = static_cast<uint8_t>(model.attr & ~ATTR_HIGH); }

int cprintf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = put_formatted(false, fmt, ap);
    va_end(ap);
    return n;
}

int cprintf_cut(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = put_formatted(true, fmt, ap);
    va_end(ap);
    return n;
}

void cputs(const char* s) { put_text(s, false); }
void cputs_cut(const char* s) { put_text(s, true); }

void putch(int c) { put_one(static_cast<unsigned char>(c), false); }

void setcursortype(int shape) { model.cursor = shape; }

int getkey() {
    // The program installs its terminal before any screen waits for a key; a
    // read without one is a fault in the program, not a key.
    if (!backend) {
        std::fputs("orbmend: key read with no console backend\n", stderr);
        std::abort();
    }
    backend->present(model);
    return backend->read_key();
}

bool kbhit() { return backend && backend->key_waiting(); }

void present() {
    if (backend) backend->present(model);
}

void dropkeys() {
    if (backend) backend->drop_keys();
}

bool quitrequested() { return backend && backend->quit_requested(); }

int screen_attr_at(int col, int row) { return model.cells[row - 1][col - 1].attr; }
int screen_char_at(int col, int row) { return model.cells[row - 1][col - 1].ch; }

void screen_row_text(int row, char* out, int outsize) {
    int n = 0;
    for (int c = 0; c < SCR_COLS && n < outsize - 1; c++) out[n++] = static_cast<char>(model.cells[row - 1][c].ch);
    if (outsize > 0) out[n] = '\0';
}

int console_rows() { return backend ? backend->rows() : SCR_ROWS; }

void below_put(int row, int attr, const char* text) {
    const int k = row - SCR_ROWS - 1;
    if (k < 0 || k >= BELOW_MAX) return;
    // Fills the gap down to row k: with nothing drawn, row 28 gives k = 2, so rows 26 to 28 are
    // blanked and nbelow becomes 3. A later put to row 26 leaves the count at 3.
    for (; nbelow <= k; nbelow++) {
        for (Cell& c : below[nbelow]) c = Cell{' ', static_cast<uint8_t>(ATTR_NORMAL)};
    }
    const auto a = static_cast<uint8_t>(attr);
    int c = 0;
    for (; c < SCR_COLS && text[c]; c++) below[k][c] = Cell{shown_byte(static_cast<unsigned char>(text[c])), a};
    for (; c < SCR_COLS; c++) below[k][c] = Cell{' ', a};
}

void below_clear() { nbelow = 0; }

int below_rows() { return nbelow; }

const Cell* below_row(int row) {
    const int k = row - SCR_ROWS - 1;
    return k >= 0 && k < nbelow ? below[k] : nullptr;
}
