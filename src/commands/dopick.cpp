#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "commands/commands.h"
#include "commands/nasafault.h"
#include "commands/pickhelp.h"
#include "engine/listfmt.h"
#include "engine/picklist.h"
#include "files/znfopen.h"
#include "platform/attrs.h"
#include "platform/console.h"
#include "platform/cutname.h"
#include "platform/keys.h"
#include "platform/shown.h"
#include "readers/bformat.h"
#include "readers/daynum.h"
#include "shell/getrange.h"
#include "shell/grid.h"
#include "shell/loadzn.h"
#include "shell/menu.h"
#include "shell/msgline.h"
#include "shell/pdone.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

// The pick screen, within the rows that a 24-row terminal shows.
constexpr int TITLE_ROW = 1;
constexpr int FILTER_ROW = 2;
constexpr int HEAD_ROW = 3;
constexpr int LIST_TOP = 4;
constexpr int LIST_ROWS = 18;  // rows 4 to 21
constexpr int PICKS_ROW = 22;
constexpr int NOTE_ROW = 23;
constexpr int KEYS_ROW = 24;
constexpr const char* FILTER_LABEL = "Filter: ";

constexpr int K_CTRL_U = 21;
// The day part of a date text ("01Jan1988" of "01Jan1988 000000").
constexpr size_t DAY_PART = 9;

constexpr const char* KEY_LINE = "Type to filter  Ctrl-U clears  Enter picks  F10 copies  Esc leaves  F1 help";

// The list as it stands on the screen.
struct view {
    picklist& pl;
    int lo;      // the range's first slot
    size_t top;  // the shown row drawn first, an index into pl.shown
    size_t at;   // the highlighted one
    char note[SCR_COLS + 1];
};

// One set's line: picked mark, name, number, epoch date, age, the slot that
// holds its object, the slot it goes to.
void row_line(char (&out)[SCR_COLS + 1], const pickrow& r, int lo) {
    char name[sizeof r.name], num[sizeof r.catno];
    shown_text(name, r.name, sizeof r.name - 1);
    shown_text(num, r.catno, sizeof r.catno - 1);
    char date[DATELEN + 1] = "", age[24] = "", in[8] = "", to[8] = "";
    if (r.dated) {
        strdate(date, r.epoch);
        if (std::strcmp(date, BADDATE) == 0) {
            std::snprintf(date, sizeof date, "%s", "bad date");
        } else {
            date[DAY_PART] = '\0';
            double days = kep_age(r.epoch);
            if (std::isfinite(days)) std::snprintf(age, sizeof age, "%.0f", days);
        }
    }
    if (r.slot >= 0) std::snprintf(in, sizeof in, "%d", r.slot);
    if (r.pick >= 0) std::snprintf(to, sizeof to, "%d", lo + r.pick);
    std::snprintf(out, sizeof out, "%c %-15.15s  %-7.7s  %-9.9s  %10.10s  %7.7s  %9.9s", r.pick >= 0 ? '*' : ' ', name,
                  num, date, age, in, to);
}

void put_row(int row, int attr, const char* text) {
    gotoxy(1, row);
    textattr(attr);
    cprintf_cut("%-*s", SCR_COLS, text);
    textattr(ATTR_NORMAL);
}

void draw_title(const view& v) {
    char before[SCR_COLS + 1];
    const picklist& pl = v.pl;
    if (pl.slots > 0) {
        std::snprintf(before, sizeof before, "PICK into slots %d-%d from ", v.lo, v.lo + pl.slots - 1);
    } else {
        std::snprintf(before, sizeof before, "%s", "PICK (the range holds no slot) from ");
    }
    char after[40];
    std::snprintf(after, sizeof after, ": %zu %s", pl.nrows, pl.nrows == 1 ? "set" : "sets");
    size_t fixed = std::strlen(before) + std::strlen(after);
    char name[SCR_COLS + 1];
    cut_name(name, sizeof name, df.name, fixed < SCR_COLS ? SCR_COLS - fixed : 0);
    char text[3 * SCR_COLS];
    std::snprintf(text, sizeof text, "%s%s%s", before, name, after);
    put_row(TITLE_ROW, ATTR_BRIGHT, text);
}

void draw_filter(const view& v) {
    char filter[PICK_FILTER_MAX + 1];
    shown_text(filter, v.pl.filter, PICK_FILTER_MAX);
    char count[40];
    std::snprintf(count, sizeof count, "%zu of %zu shown", v.pl.nshown, v.pl.nrows);
    char text[SCR_COLS + 1];
    std::snprintf(text, sizeof text, "%s%-*s  %s", FILTER_LABEL, PICK_FILTER_MAX, filter, count);
    put_row(FILTER_ROW, ATTR_NORMAL, text);
}

void draw_list(const view& v) {
    char text[SCR_COLS + 1];
    std::snprintf(text, sizeof text, "  %-15s  %-7s  %-9s  %10s  %7s  %9s", "Name", "Number", "Epoch", "Age (days)",
                  "In slot", "Picked to");
    put_row(HEAD_ROW, ATTR_BRIGHT, text);
    const picklist& pl = v.pl;
    for (int i = 0; i < LIST_ROWS; i++) {
        size_t k = v.top + static_cast<size_t>(i);
        if (k >= pl.nshown) {
            const char* empty = "";
            if (i == 0) empty = pl.nrows == 0 ? "The bulletin holds no set." : "No set matches the filter.";
            put_row(LIST_TOP + i, ATTR_NORMAL, empty);
            continue;
        }
        const pickrow& r = pl.rows[pl.shown[k]];
        row_line(text, r, v.lo);
        int attr = k == v.at ? ATTR_INVERSE : r.pick >= 0 ? ATTR_BRIGHT : ATTR_NORMAL;
        put_row(LIST_TOP + i, attr, text);
    }
}

// "Picks: 3 of 10 slots: ISS (ZARYA), NOAA 19, AO-07", "..." where the row ends.
void draw_picks(const view& v) {
    const picklist& pl = v.pl;
    char text[4 * SCR_COLS];
    int n =
        std::snprintf(text, sizeof text, "Picks: %d of %d %s", pl.npicks, pl.slots, pl.slots == 1 ? "slot" : "slots");
    size_t len = static_cast<size_t>(n);
    for (int k = 0; k < pl.npicks && len < SCR_COLS; k++) {
        char name[sizeof pickrow::name];
        shown_text(name, pl.rows[pl.picks[k]].name, sizeof name - 1);
        n = std::snprintf(text + len, sizeof text - len, "%s%s", k == 0 ? ": " : ", ", name);
        if (n > 0) len = std::min(len + static_cast<size_t>(n), sizeof text - 1);
    }
    if (len > SCR_COLS) std::memcpy(text + SCR_COLS - 3, "...", 4);
    put_row(PICKS_ROW, ATTR_BRIGHT, text);
}

void draw(const view& v) {
    draw_title(v);
    draw_filter(v);
    draw_list(v);
    draw_picks(v);
    put_row(NOTE_ROW, ATTR_NORMAL, v.note);
    put_row(KEYS_ROW, ATTR_NORMAL, KEY_LINE);
    // The cursor stands where the next character of the filter goes.
    gotoxy(static_cast<int>(std::strlen(FILTER_LABEL) + std::strlen(v.pl.filter)) + 1, FILTER_ROW);
}

// Keeps the highlight on the screen's page.
void follow(view& v) {
    const size_t n = v.pl.nshown;
    if (v.at >= n) v.at = n > 0 ? n - 1 : 0;
    if (v.at < v.top) v.top = v.at;
    if (v.at >= v.top + LIST_ROWS) v.top = v.at - LIST_ROWS + 1;
}

// A new filter keeps the highlight on its set if the set still shows, else
// puts it on the first set.
void refilter(view& v, const char* text) {
    const picklist& pl = v.pl;
    const int row = v.at < pl.nshown ? pl.shown[v.at] : -1;
    pick_setfilter(v.pl, text);
    v.at = 0;
    v.top = 0;
    for (size_t k = 0; row >= 0 && k < pl.nshown; k++) {
        if (pl.shown[k] == row) v.at = k;
    }
    follow(v);
}

void bell(view& v, const char* why) {
    putch(BELL);
    std::snprintf(v.note, sizeof v.note, "%s", why);
}

void move(view& v, int scan) {
    const size_t n = v.pl.nshown;
    if (n == 0) return;
    switch (scan) {
    case SC_UP:
        if (v.at > 0) v.at--;
        break;
    case SC_DOWN:
        if (v.at + 1 < n) v.at++;
        break;
    case SC_PGUP:
        v.at = v.at > LIST_ROWS ? v.at - LIST_ROWS : 0;
        v.top = v.top > LIST_ROWS ? v.top - LIST_ROWS : 0;
        break;
    case SC_PGDN:
        v.at = std::min(v.at + LIST_ROWS, n - 1);
        v.top = std::min(v.top + LIST_ROWS, n > LIST_ROWS ? n - LIST_ROWS : 0);
        break;
    case SC_HOME: v.at = 0; break;
    case SC_END: v.at = n - 1; break;
    }
    follow(v);
}

void pick(view& v) {
    picklist& pl = v.pl;
    if (pl.nshown == 0) {
        bell(v, "No set to pick here");
        return;
    }
    if (pick_toggle(pl, pl.shown[v.at]) != PICK_FULL) return;
    if (pl.slots == 0) {
        bell(v, "The range holds no slot: nothing can be picked");
    } else {
        char why[SCR_COLS + 1];
        std::snprintf(why, sizeof why, "All %d %s of the range %s picked: Enter on a picked set unpicks it", pl.slots,
                      pl.slots == 1 ? "slot" : "slots", pl.slots == 1 ? "is" : "are");
        bell(v, why);
    }
}

// F10: the picks read again and copied; the grid shows what changed.
int copy_picks(view& v, const runsource& src, scratch& s) {
    const picklist& pl = v.pl;
    const int r = pick_reread(pl, pl.picks, pl.npicks, src, s);
    clrscr();
    if (r != PICK_OK) {
        gridzn(znsn, 0);
        textattr(ATTR_NORMAL);
        msgline(GRID_MSG_ROW, "%s",
                r == PICK_CHANGED ? "The bulletin changed since it was listed: nothing copied"
                                  : "The bulletin cannot be read again: nothing copied");
        pdone();
        return 0;
    }
    const pickdone d = pick_into(v.lo, s, pl.npicks);
    gridzn(znsn, 0);
    textcolor(ATTR_BRIGHT);
    for (int i = d.lo; i < d.lo + d.count; i++) putslot(znsn, i);
    char text[SCR_COLS + 1];
    pick_summary(d, text, sizeof text);
    summaryline(text);
    pdone();
    return d.count;
}

// The keys of the list, until F10 or Esc. Returns the sets copied.
int pick_keys(view& v, const runsource& src, scratch& s) {
    for (;;) {
        draw(v);
        setcursortype(CURSOR_NORMAL);
        const int c = readkey();
        v.note[0] = '\0';
        const size_t len = std::strlen(v.pl.filter);
        if (is_ext(c)) {
            switch (scan_of(c)) {
            case SC_UP:
            case SC_DOWN:
            case SC_PGUP:
            case SC_PGDN:
            case SC_HOME:
            case SC_END: move(v, scan_of(c)); break;
            case SC_F1: pickhelp(); break;
            case SC_F10:
                if (v.pl.npicks == 0) {
                    bell(v, "Nothing picked yet: Enter picks the highlighted set");
                    break;
                }
                setcursortype(CURSOR_HIDDEN);
                return copy_picks(v, src, s);
            default: putch(BELL); break;
            }
        } else if (c == K_ESC) {
            setcursortype(CURSOR_HIDDEN);
            return 0;
        } else if (c == K_ENTER) {
            pick(v);
        } else if (c == K_BS || c == K_DEL127) {
            if (len == 0) {
                putch(BELL);
                continue;
            }
            char text[PICK_FILTER_MAX + 1];
            std::memcpy(text, v.pl.filter, len - 1);
            text[len - 1] = '\0';
            refilter(v, text);
        } else if (c == K_CTRL_U) {
            refilter(v, "");
        } else if (c >= ' ' && c < K_DEL127) {
            if (len >= static_cast<size_t>(PICK_FILTER_MAX)) {
                char why[SCR_COLS + 1];
                std::snprintf(why, sizeof why, "The filter takes at most %d characters", PICK_FILTER_MAX);
                bell(v, why);
                continue;
            }
            char text[PICK_FILTER_MAX + 1];
            std::memcpy(text, v.pl.filter, len);
            text[len] = static_cast<char>(c);
            text[len + 1] = '\0';
            refilter(v, text);
        } else {
            putch(BELL);
        }
    }
}

// Why the list could not be made, under a cleared screen, then the pause.
void list_failed(int r, int errline) {
    textattr(ATTR_NORMAL);
    if (r < 0) {
        nasafault(r, errline);
    } else if (r == PICK_NOMEM) {
        msgline(GRID_MSG_ROW, "%s", "Not enough memory for the list of this bulletin's sets");
    } else {
        msgline(GRID_MSG_ROW, "%s", "The bulletin cannot be read again from a set's place: nothing to pick from");
    }
    pdone();
}

}  // namespace

// PICK: the range prompt, the bulletin and its format, then the list of its
// sets to pick from; F10 copies the picks into the range's first slots.
int dopick(scratch& s) {
    int a, b;
    std::snprintf(buf, sizeof buf, "%s", "0-99");
    if (getrange("pick into", "", buf, RANGE_LEN, &a, &b)) return 0;
    int lo, hi;
    const int slots = slot_range(a, b, &lo, &hi) ? hi - lo + 1 : 0;
    if (znfopen(&df, "rt", "Keplerian Data") < 0) return 0;
    clrscr();
    const int type = mselectat(&dtmenu, bulletin_format(df.chan));
    if (type == 0) return 0;
    // The slot column needs the working set; the status word stands while the bulletin is read.
    if (loadzn(1) < 0) return 0;
    statusword("Reading...");
    present();
    // The list lives until the next PICK, which reads it anew.
    static picklist pl;
    const runsource src{df.chan, type, quitrequested};
    const int r = picklist_read(pl, src, slots, s);
    // Asked to end: nothing has changed, and the main loop's next key read goes to the exit routine.
    if (r == PICK_QUIT) return 0;
    textattr(ATTR_NORMAL);
    clrscr();
    if (r != PICK_OK) {
        list_failed(r, s.errline);
        return 0;
    }
    picklist_slots(pl, znsn);
    view v{pl, lo, 0, 0, ""};
    return pick_keys(v, src, s);
}
