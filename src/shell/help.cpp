#include "shell/help.h"

#include <algorithm>
#include <cstring>

#include "platform/attrs.h"
#include "platform/console.h"
#include "platform/cutname.h"
#include "platform/keys.h"
#include "platform/marks.h"
#include "platform/workdir.h"
#include "shell/header.h"
#include "store/ifile.h"

namespace {

// Rows of a help screen: the title on row 1, what the screen is for and its
// keys after it up to KEYS_LAST, then the marks and the files, which end on
// row 24 (a terminal of 24 rows shows every line).
constexpr int KEYS_LAST = 15;
constexpr int MARKS_ROW = 17;
constexpr int FILES_ROW = 20;
constexpr const char* LEAVE = "Any key returns";
// Columns of the marks' lines: the heading, the mark, then what it means,
// after the widest mark of this terminal (MARK_WIDTH at least).
constexpr int MARK_COL = 14;
constexpr int MARK_WIDTH = 20;

struct mark {
    const char* (*shown)();  // the attribute in words, as this terminal shows it
    int attr;
    const char* means;
};

const char* no_mark() { return "no mark"; }

const mark MARKS[] = {
    {updated_mark_text, ATTR_BRIGHT, "updated: a bulletin entry changed it"},
    {conflict_mark_text, ATTR_CONFLICT, "conflicting: sets that disagree"},
    {no_mark, ATTR_NORMAL, "unchanged, older kept, or not found"},
};

// The keys of a table, ended by a null key or by the end of the table, one
// a row from `row`; returns the row after them.
int draw_keys(int row, const helpkey* keys, int most) {
    for (int i = 0; i < most && keys[i].key && row <= KEYS_LAST; i++, row++) {
        gotoxy(1, row);
        cprintf_cut("  %-*.*s  %.*s", HELP_KEY_WIDTH, HELP_KEY_WIDTH, keys[i].key, HELP_WHAT_WIDTH, keys[i].what);
    }
    return row;
}

void draw_marks() {
    gotoxy(1, MARKS_ROW);
    cputs_cut("Slot marks");
    int widest = MARK_WIDTH - 1;
    for (const mark& m : MARKS) widest = std::max(widest, static_cast<int>(std::strlen(m.shown())));
    const int means_col = std::min(MARK_COL + widest + 2, SCR_COLS);
    int row = MARKS_ROW;
    for (const mark& m : MARKS) {
        gotoxy(MARK_COL, row);
        textattr(m.attr);
        cputs_cut(m.shown());
        textattr(ATTR_NORMAL);
        gotoxy(means_col, row++);
        cputs_cut(m.means);
    }
}

void draw_file(int row, const char* what, const char* name) {
    char shown[sizeof ifile::name];
    shown_fname(shown, name);
    gotoxy(1, row);
    cprintf_cut("  %-10s  %s", what, shown);
}

// The working directory, where names without a directory are, and the four
// files. The directory is cut to the row; a name fits it whole.
void draw_files() {
    constexpr const char* IN = "Files in ";
    char dir[4096];
    int err = workdir(dir, sizeof dir);
    char shown[SCR_COLS + 1];
    gotoxy(1, FILES_ROW);
    if (err == 0) {
        cut_name(shown, sizeof shown, dir, SCR_COLS - std::strlen(IN));
        cprintf_cut("%s%s", IN, shown);
    } else {
        cprintf_cut("%sthe working directory (its name cannot be told: %s)", IN, std::strerror(err));
    }
    draw_file(FILES_ROW + 1, "bulletin", df.name);
    draw_file(FILES_ROW + 2, "name file", sf.name);
    draw_file(FILES_ROW + 3, "Kep file", kf.name);
    draw_file(FILES_ROW + 4, "list file", lf.name);
}

void draw(const helpscreen& h) {
    textattr(ATTR_BRIGHT);
    cprintf_cut("Help: %s", h.title);
    textattr(ATTR_NORMAL);
    gotoxy(SCR_COLS + 1 - static_cast<int>(std::strlen(LEAVE)), 1);
    cputs_cut(LEAVE);
    int row = 2;
    for (const char* line : h.about) {
        if (!line) break;
        gotoxy(1, row++);
        cputs_cut(line);
    }
    row = draw_keys(row + 1, h.keys, HELP_KEY_LINES);
    if (h.common) draw_keys(row, h.common, KEYS_LAST);
    draw_marks();
    draw_files();
}

}  // namespace

bool is_help_key(Key k) { return k.kind == KeyKind::F1 || is_char(k, '?'); }

void showhelp(const helpscreen& h) {
    const ScreenModel saved = screen();
    // A terminal of 24 rows shows rows 1 to 24 while help is up, whatever the screen below showed.
    screen_short_top(1);
    setcursortype(CURSOR_HIDDEN);
    textattr(ATTR_NORMAL);
    clrscr();
    draw(h);
    readkey();
    screen_restore(saved);
}

void helphint() {
    gotoxy(1, HELP_HINT_ROW);
    cputs_cut("F1 Help");
}
