/*
 * Draws a menu and turns keys into a choice. mselect and mselectat both end in mselectkeys, which
 * draws the items and the prompt, highlights one item, then reads keys until one of them chooses.
 * The highlight is kept in the select field, so mnortext and mhltext redraw whichever item it
 * names at that moment.
 */
#include "shell/menu.h"

#include <cstring>

#include "platform/ascii.h"
#include "platform/attrs.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "shell/cursor.h"
#include "shell/help.h"

// The number returned is an item's position here, so reordering items changes what the callers
// get. The first number must match the items filled in; the second is the length of the longest, 4
// for NAME.
cmenu stmenu = {
    2,    4, {"", "NAME", "ID", "", "", "", "", "", "", ""}, 0, "Select Field to sort or 0 to exit", &help_sort_menu,
    false};
cmenu fmmenu = {5,
                12,
                {"", "OPEN", "CLOSE/UPDATE", "DELETE", "VIEW", "ABANDON", "", "", "", ""},
                0,
                "Select Action or 0 to exit",
                &help_file_menu,
                false};
cmenu ftmenu = {3,
                19,
                {"", "Keplerian Data File", "Zenora files", "List file", "", "", "", "", "", ""},
                0,
                "Select File type or 0 to exit",
                &help_filetype_menu,
                false};

void mputfield(int pos, cmenu* mptr) {
    int len = static_cast<int>(std::strlen(mptr->name[pos]));
    // Half the width is rounded up: "ID" starts at column 40 - 3 / 2 = 39, and as item 2 of 2 it
    // stands on row 11 - 1 + 2 = 12.
    gotoxy(40 - (len + 1) / 2, 11 - mptr->num_items / 2 + pos);
    cputs(mptr->name[pos]);
}

void mputprompt(cmenu* mptr) {
    gotoxy(1, 22);
    highvideo();
    cputs(mptr->prompt);
    textcolor(ATTR_NORMAL);
}

void mhltext(cmenu* mptr) {
    textattr(ATTR_INVERSE);
    mputfield(mptr->select, mptr);
    textattr(ATTR_NORMAL);
}

void mnortext(cmenu* mptr) {
    textattr(ATTR_NORMAL);
    mputfield(mptr->select, mptr);
}

namespace {

// Up and Down, Left and Right alike, Home and End; PgUp and PgDn are no cursor keys in a menu.
constexpr cursorkeys MENU_KEYS = {1, 0, true};

// Moves the highlight to item `to`; nothing is drawn when it stays where it is.
void mcurto(cmenu* mptr, int to) {
    if (to == mptr->select) return;
    // The old item must lose its highlight before select changes, as both calls draw the item that
    // select names.
    mnortext(mptr);
    mptr->select = static_cast<int16_t>(to);
    mhltext(mptr);
}

}  // namespace

int mselect(cmenu* mptr) { return mselectat(mptr, 1); }

int mselectat(cmenu* mptr, int first) { return mselectkeys(mptr, first, menukeys{false, 0, nullptr}); }

int mselectkeys(cmenu* mptr, int first, const menukeys& keys) {
    lowvideo();
    for (int i = 1; i <= mptr->num_items; i++) mputfield(i, mptr);
    mputprompt(mptr);
    if (keys.hint) {
        gotoxy(1, HELP_HINT_ROW);
        cputs_cut(keys.hint);
    } else if (mptr->help_hint) {
        helphint();
    }
    mptr->select = static_cast<int16_t>(first >= 1 && first <= mptr->num_items ? first : 1);
    mhltext(mptr);
    for (;;) {
        const Key k = readkey();
        // cursor_to counts from 0 and the items from 1, hence the - 1 here and the + 1 below; a
        // negative result passes the key on to the other tests.
        const int to = cursor_to(MENU_KEYS, mptr->num_items, mptr->select - 1, k);
        if (to >= 0) {
            mcurto(mptr, to + 1);
        } else if (is_help_key(k)) {
            if (mptr->help) {
                showhelp(*mptr->help);
            } else {
                putch(BELL);
            }
        } else if (k.kind == KeyKind::Enter) {
            clrscr();
            return mptr->select;
        } else if (keys.leave_keys && (k.kind == KeyKind::F10 || is_char(k, 'q') || is_char(k, 'Q'))) {
            clrscr();
            // These keys are tested before the item letters, so with leave_keys set an item
            // beginning with Q cannot be chosen by its letter.
            return 0;
        } else if (keys.extra && k.kind == KeyKind::Char &&
                   ascii_upper(static_cast<char>(k.ch)) == ascii_upper(keys.extra)) {
            clrscr();
            return MENU_EXTRA;
        } else if (k.kind != KeyKind::Char) {
            putch(BELL);
        } else if (k.ch >= '0' && k.ch <= '9') {
            int d = k.ch - '0';
            // With five items, 5 returns 5, 0 returns 0 and 7 rings the bell.
            if (d <= mptr->num_items) {
                clrscr();
                mptr->select = static_cast<int16_t>(d);
                return d;
            }
            putch(BELL);
        } else {
            // Keys outside ASCII never match: the key is taken as a signed 8-bit character.
            int ch = ascii_upper(static_cast<signed char>(k.ch));
            int found = 0;
            for (int i = 1; i <= mptr->num_items && !found; i++) {
                // The first item with the letter wins. Only the key is made upper case, so a name
                // must begin with a capital to be reached this way.
                if (mptr->name[i][0] == ch) found = i;
            }
            if (found) {
                clrscr();
                mptr->select = static_cast<int16_t>(found);
                return found;
            }
            putch(BELL);
        }
    }
}
