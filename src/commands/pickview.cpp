#include "commands/pickview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/listfmt.h"
#include "platform/attrs.h"
#include "platform/cutname.h"
#include "platform/keys.h"
#include "platform/shown.h"
#include "readers/daynum.h"
#include "shell/cursor.h"
#include "store/ifile.h"

namespace {

// The pick screen, within the rows that a 24-row terminal shows; on a
// taller one the list goes on down to the three lines at its bottom.
constexpr int TITLE_ROW = 1;
constexpr int FILTER_ROW = 2;
constexpr int HEAD_ROW = 3;
constexpr int LIST_TOP = 4;
// Below the list: the picks, the note and the key line.
constexpr int PICKS_BELOW = 1;
constexpr int NOTE_BELOW = 2;
constexpr int KEYS_BELOW = 3;
constexpr const char* FILTER_LABEL = "Filter: ";

// The day part of a date text ("01Jan1988" of "01Jan1988 000000").
constexpr size_t DAY_PART = 9;

constexpr const char* KEY_LINE = "Type to filter  Ctrl-U clears  Enter picks  F10 copies  Esc leaves  F1 help";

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
    std::snprintf(out, sizeof out, "%c %-*.*s  %-7.7s  %-9.9s  %10.10s  %7.7s  %9.9s", r.pick >= 0 ? '*' : ' ',
                  PICK_NAME_MAX, PICK_NAME_MAX, name, num, date, age, in, to);
}

// A row of the model, or one below it on a taller terminal.
void put_row(int row, int attr, const char* text) {
    if (row > SCR_ROWS) {
        below_put(row, attr, text);
        return;
    }
    gotoxy(1, row);
    textattr(attr);
    cprintf_cut("%-*s", SCR_COLS, text);
    textattr(ATTR_NORMAL);
}

void draw_title(const pickview& v) {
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
    // The name gets what the fixed parts leave: on 80 columns, "PICK into slots 10-19 from " takes
    // 27 and ": 120 sets" takes 10, so 43 remain. The test keeps the unsigned subtraction from
    // wrapping.
    cut_name(name, sizeof name, df.name, fixed < SCR_COLS ? SCR_COLS - fixed : 0);
    char text[3 * SCR_COLS];
    std::snprintf(text, sizeof text, "%s%s%s", before, name, after);
    put_row(TITLE_ROW, ATTR_BRIGHT, text);
}

void draw_filter(const pickview& v) {
    char filter[PICK_FILTER_MAX + 1];
    shown_text(filter, v.pl.filter, PICK_FILTER_MAX);
    char count[40];
    std::snprintf(count, sizeof count, "%zu of %zu shown", v.pl.nshown, v.pl.nrows);
    char text[SCR_COLS + 1];
    // The filter is padded to its longest length, so the count stays in one place while the user
    // types.
    std::snprintf(text, sizeof text, "%s%-*s  %s", FILTER_LABEL, PICK_FILTER_MAX, filter, count);
    put_row(FILTER_ROW, ATTR_NORMAL, text);
}

void draw_list(const pickview& v) {
    char text[SCR_COLS + 1];
    std::snprintf(text, sizeof text, "  %-*s  %-7s  %-9s  %10s  %7s  %9s", PICK_NAME_MAX, "Name", "Number", "Epoch",
                  "Age (days)", "In slot", "Picked to");
    put_row(HEAD_ROW, ATTR_BRIGHT, text);
    const picklist& pl = v.pl;
    for (int i = 0; i < v.page; i++) {
        size_t k = v.top + static_cast<size_t>(i);
        if (k >= pl.nshown) {
            const char* empty = "";
            if (i == 0) empty = "No set matches the filter.";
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
void draw_picks(const pickview& v) {
    const picklist& pl = v.pl;
    char text[4 * SCR_COLS];
    int n =
        std::snprintf(text, sizeof text, "Picks: %d of %d %s", pl.npicks, pl.slots, pl.slots == 1 ? "slot" : "slots");
    size_t len = static_cast<size_t>(n);
    int k = 0;
    for (; k < pl.npicks && len < SCR_COLS; k++) {
        char name[sizeof pickrow::name];
        shown_text(name, pl.rows[pl.picks[k]].name, sizeof name - 1);
        n = std::snprintf(text + len, sizeof text - len, "%s%s", k == 0 ? ": " : ", ", name);
        if (n > 0) len = std::min(len + static_cast<size_t>(n), sizeof text - 1);
    }
    if (len > SCR_COLS || k < pl.npicks) std::memcpy(text + SCR_COLS - 3, "...", 4);
    put_row(LIST_TOP + v.page - 1 + PICKS_BELOW, ATTR_BRIGHT, text);
}

}  // namespace

void pickview_draw(const pickview& v) {
    draw_title(v);
    draw_filter(v);
    draw_list(v);
    draw_picks(v);
    const int last = LIST_TOP + v.page - 1;
    put_row(last + NOTE_BELOW, ATTR_NORMAL, v.note);
    put_row(last + KEYS_BELOW, ATTR_NORMAL, KEY_LINE);
    // The cursor stands where the next character of the filter goes.
    gotoxy(static_cast<int>(std::strlen(FILTER_LABEL) + std::strlen(v.pl.filter)) + 1, FILTER_ROW);
}

namespace {

// Keeps the highlight on the screen's page.
void follow(pickview& v) {
    const size_t n = v.pl.nshown;
    const auto page = static_cast<size_t>(v.page);
    if (v.at >= n) v.at = n > 0 ? n - 1 : 0;
    if (v.at < v.top) v.top = v.at;
    if (v.at >= v.top + page) v.top = v.at - page + 1;
}

}  // namespace

void pickview_fit(pickview& v) {
    const int rows = std::min(console_rows(), SCR_ROWS + BELOW_MAX);
    v.page = rows > SCR_ROWS ? rows - LIST_TOP + 1 - KEYS_BELOW : PICK_PAGE;
    follow(v);
}

void pickview_filter(pickview& v, const char* text) {
    const picklist& pl = v.pl;
    // The set is remembered by its place in pl.rows, since its place in pl.shown changes with the
    // filter. It is read before pick_setfilter; -1 stands for no highlighted set.
    const int row = v.at < pl.nshown ? pl.shown[v.at] : -1;
    pick_setfilter(v.pl, text);
    v.at = 0;
    v.top = 0;
    for (size_t k = 0; row >= 0 && k < pl.nshown; k++) {
        if (pl.shown[k] == row) v.at = k;
    }
    // The page starts again from the top, so a set found at place 30 gets top 13 and stands on the
    // last row.
    follow(v);
}

bool pickview_move(pickview& v, Key k) {
    // The rows are counted in int, as the list of those shown holds them.
    const int n = static_cast<int>(v.pl.nshown);
    const int at = static_cast<int>(v.at);
    // Up and Down move one set, PgUp and PgDn a page; Left and Right mean
    // nothing in the list.
    const cursorkeys keys = {1, v.page, false};
    const int to = cursor_to(keys, n, at, k);
    if (to < 0) return false;
    if (k.kind == KeyKind::PgUp || k.kind == KeyKind::PgDn) {
        // A page key takes the page along with the highlight, as far as the list goes.
        const int top = std::clamp(static_cast<int>(v.top) + to - at, 0, std::max(n - v.page, 0));
        v.top = static_cast<size_t>(top);
    }
    v.at = static_cast<size_t>(to);
    follow(v);
    return true;
}
