/*
 * Runs the file chooser: draws one chunk of the listing as a page and moves a highlight over it
 * until Enter or Esc. Three values must stay in step: the cursor's global index, the global index
 * of the page's first entry, and the chunk being shown. Moves within a page redraw just the two
 * cells concerned, while a change of page redraws the screen and puts the cursor on its first
 * entry.
 */
#include "files/fselect.h"

#include "platform/console.h"
#include "platform/cutname.h"
#include "platform/keys.h"
#include "shell/help.h"

namespace {

// Columns of a name cell; a longer name is cut in the middle.
constexpr int CELL = 12;
constexpr int PAGE_COLS = 6;
// The chooser leaves row 1 empty and uses row 25: a terminal of 24 rows shows
// rows 2 to 25 while it is up, whichever way it is left.
struct ChooserRows {
    ChooserRows() { screen_short_top(2); }
    ~ChooserRows() { screen_short_top(1); }
    ChooserRows(const ChooserRows&) = delete;
    ChooserRows& operator=(const ChooserRows&) = delete;
};

void cursor_to(int* select, int to, int pg, struct flist* flptr) {
    // The old cell is dimmed while the index still points at it.
    fnortext(*select, pg, flptr);
    *select = to;
    fhltext(*select, pg, flptr);
}

}  // namespace

void fputfield(int pos, int pg, struct flist* flptr) {
    // Entry 140 on the page starting at 132 is p = 8: column 2, row 1, drawn at x = 28, y = 4. The
    // step of 13 leaves a blank after each 12-column name.
    int p = pos - pg;
    gotoxy((p % PAGE_COLS) * 13 + 2, p / PAGE_COLS + 3);
    char text[CELL + 1];
    cut_name(text, sizeof text, flptr->files[p].ff_name, CELL);
    cputs(text);
}

void fhltext(int pos, int pg, struct flist* flptr) {
    highvideo();
    fputfield(pos, pg, flptr);
}

void fnortext(int pos, int pg, struct flist* flptr) {
    lowvideo();
    fputfield(pos, pg, flptr);
}

void fdisp(struct flist* flptr) {
    clrscr();
    gotoxy(73, 2);
    lowvideo();
    if (flptr->prev) {
        highvideo();
        cputs("MORE");
    } else {
        clreol();
    }
    gotoxy(73, 25);
    lowvideo();
    if (flptr->next) {
        highvideo();
        cputs("MORE");
    } else {
        clreol();
    }
    lowvideo();
    // With a page start of 0, p is already the place on the page.
    for (int p = 0; p < flptr->count; p++) fnortext(p, 0, flptr);
}

void fcurup(int* select, int pg, struct flist* flptr) {
    if (*select - PAGE_COLS >= pg) cursor_to(select, *select - PAGE_COLS, pg, flptr);
}

void fcurdn(int* select, int pg, struct flist* flptr) {
    // Without an entry straight below, the cursor stays: on a page of 10 starting at 132, 135
    // moves to 141, but 136 does not move.
    if (*select + PAGE_COLS < pg + flptr->count) cursor_to(select, *select + PAGE_COLS, pg, flptr);
}

void fcurleft(int* select, int pg, struct flist* flptr) {
    if (*select - 1 >= pg) cursor_to(select, *select - 1, pg, flptr);
}

void fcurrgt(int* select, int pg, struct flist* flptr) {
    if (*select + 1 < pg + flptr->count) cursor_to(select, *select + 1, pg, flptr);
}

void fcurhom(int* select, int pg, struct flist* flptr) {
    if (*select > pg) cursor_to(select, pg, pg, flptr);
}

void fcurend(int* select, int pg, struct flist* flptr) {
    if (*select < pg + flptr->count - 1) cursor_to(select, pg + flptr->count - 1, pg, flptr);
}

void fpgdn(int* select, int* pg, struct flist** flptr) {
    // The page start grows by the count of the chunk being left, so it is added before the pointer
    // moves; fpgup subtracts the count of the chunk it enters, after the move.
    if ((*flptr)->next) {
        *pg += (*flptr)->count;
        *flptr = (*flptr)->next;
        fdisp(*flptr);
    } else {
        // No page is redrawn here, so the old highlight has to be dimmed by hand.
        fnortext(*select, *pg, *flptr);
    }
    *select = *pg;
    fhltext(*select, *pg, *flptr);
}

void fpgup(int* select, int* pg, struct flist** flptr) {
    if ((*flptr)->prev) {
        *flptr = (*flptr)->prev;
        *pg -= (*flptr)->count;
        fdisp(*flptr);
    } else {
        fnortext(*select, *pg, *flptr);
        *pg = 0;
    }
    *select = *pg;
    fhltext(*select, *pg, *flptr);
}

int fselect(struct flist* fl) {
    lowvideo();
    clrscr();
    int num = 0;
    for (struct flist* c = fl; c; c = c->next) num += c->count;
    if (num <= 0) return -2;
    // Made after the empty check, so an empty listing leaves the terminal's rows alone; both
    // returns below restore them.
    ChooserRows rows;
    int pg = 0;
    int select = 0;
    struct flist* flptr = fl;
    fdisp(flptr);
    fhltext(select, pg, flptr);
    for (;;) {
        int c = readkey();
        if (c == K_ENTER) {
            clrscr();
            return select;
        }
        if (c == K_ESC) {
            clrscr();
            return -1;
        }
        if (is_help_key(c)) {
            showhelp(help_chooser);
            continue;
        }
        if (!is_ext(c)) {
            putch(BELL);
            continue;
        }
        switch (scan_of(c)) {
        case SC_HOME: fcurhom(&select, pg, flptr); break;
        case SC_UP: fcurup(&select, pg, flptr); break;
        case SC_PGUP: fpgup(&select, &pg, &flptr); break;
        case SC_LEFT: fcurleft(&select, pg, flptr); break;
        case SC_RIGHT: fcurrgt(&select, pg, flptr); break;
        case SC_END: fcurend(&select, pg, flptr); break;
        case SC_DOWN: fcurdn(&select, pg, flptr); break;
        case SC_PGDN: fpgdn(&select, &pg, &flptr); break;
        default: putch(BELL); break;
        }
    }
}
