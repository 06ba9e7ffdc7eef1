#include "files/fselect.h"

#include "platform/console.h"
#include "platform/cutname.h"
#include "platform/keys.h"
#include "shell/cursor.h"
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

// Within the page Up and Down move a row of PAGE_COLS names, Left and Right
// one name; PgUp and PgDn turn pages instead (fpgup, fpgdn).
constexpr cursorkeys PAGE_KEYS = {PAGE_COLS, 0, true};

// Moves the cursor to entry `to` of the page; nothing is drawn when it stays where it is.
void fcurto(int* select, int to, int pg, struct flist* flptr) {
    if (to == *select) return;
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
    ChooserRows rows;
    int pg = 0;
    int select = 0;
    struct flist* flptr = fl;
    fdisp(flptr);
    fhltext(select, pg, flptr);
    for (;;) {
        const Key k = readkey();
        const int to = cursor_to(PAGE_KEYS, flptr->count, select - pg, k);
        if (to >= 0) {
            fcurto(&select, pg + to, pg, flptr);
            continue;
        }
        if (is_help_key(k)) {
            showhelp(help_chooser);
            continue;
        }
        switch (k.kind) {
        case KeyKind::Enter: clrscr(); return select;
        case KeyKind::Esc: clrscr(); return -1;
        case KeyKind::PgUp: fpgup(&select, &pg, &flptr); break;
        case KeyKind::PgDn: fpgdn(&select, &pg, &flptr); break;
        default: putch(BELL); break;
        }
    }
}
