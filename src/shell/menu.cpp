#include "shell/menu.h"

#include <cstring>

#include "platform/ascii.h"
#include "platform/attrs.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "shell/help.h"

cmenu mnmenu = {7,
                6,
                {"", "UPDATE", "RELOAD", "LIST", "SORT", "FILE", "CLEAR", "PICK", "", ""},
                0,
                "Select Action or 0 to exit",
                &help_main_menu,
                true};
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

void mcurup(cmenu* mptr) {
    if (mptr->select > 1) {
        mnortext(mptr);
        mptr->select--;
        mhltext(mptr);
    }
}

void mcurdn(cmenu* mptr) {
    if (mptr->select < mptr->num_items) {
        mnortext(mptr);
        mptr->select++;
        mhltext(mptr);
    }
}

void mcurhom(cmenu* mptr) {
    if (mptr->select > 1) {
        mnortext(mptr);
        mptr->select = 1;
        mhltext(mptr);
    }
}

void mcurend(cmenu* mptr) {
    if (mptr->select < mptr->num_items) {
        mnortext(mptr);
        mptr->select = mptr->num_items;
        mhltext(mptr);
    }
}

int mselect(cmenu* mptr) { return mselectat(mptr, 1); }

int mselectat(cmenu* mptr, int first) {
    lowvideo();
    for (int i = 1; i <= mptr->num_items; i++) mputfield(i, mptr);
    mputprompt(mptr);
    if (mptr->help_hint) helphint();
    mptr->select = static_cast<int16_t>(first >= 1 && first <= mptr->num_items ? first : 1);
    mhltext(mptr);
    for (;;) {
        int c = readkey();
        if (is_help_key(c)) {
            if (mptr->help) {
                showhelp(*mptr->help);
            } else {
                putch(BELL);
            }
        } else if (is_ext(c)) {
            switch (scan_of(c)) {
            case SC_HOME: mcurhom(mptr); break;
            case SC_UP:
            case SC_LEFT: mcurup(mptr); break;
            case SC_RIGHT:
            case SC_DOWN: mcurdn(mptr); break;
            case SC_END: mcurend(mptr); break;
            default: putch(BELL); break;
            }
        } else if (c == K_ENTER) {
            clrscr();
            return mptr->select;
        } else if (c >= '0' && c <= '9') {
            int d = c - '0';
            if (d <= mptr->num_items) {
                clrscr();
                mptr->select = static_cast<int16_t>(d);
                return d;
            }
            putch(BELL);
        } else {
            // Keys outside ASCII never match: the key is taken as a signed 8-bit character.
            int ch = ascii_upper(static_cast<signed char>(c));
            int found = 0;
            for (int i = 1; i <= mptr->num_items && !found; i++) {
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
