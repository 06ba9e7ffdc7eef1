#include "shell/editline.h"

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/shown.h"
#include "shell/help.h"
#include "shell/lineed.h"

int parmcnt;

namespace {

// Draws the cells the last key changed. A control character shows as a
// stand-in, so every byte of the text takes exactly one cell and the cursor
// stays on its cell.
void draw(const lineed& e, int xpos, int ypos) {
    for (int k = e.from; k < e.to; k++) {
        gotoxy(xpos + k, ypos);
        putch(shown_char(e.buf[k]));
    }
}

}  // namespace

int editline(char* buf, int len, const helpscreen& help) {
    lineed e;
    lineed_start(&e, buf, len);
    parmcnt = e.cnt;
    const int xpos = wherex();
    const int ypos = wherey();
    draw(e, xpos, ypos);
    gotoxy(xpos + e.pos, ypos);
    setcursortype(CURSOR_NORMAL);
    for (;;) {
        int r = lineed_key(&e, readkey());
        parmcnt = e.cnt;
        draw(e, xpos, ypos);
        if (r == LE_ACCEPT || r == LE_CANCEL) {
            setcursortype(CURSOR_HIDDEN);
            return r == LE_CANCEL;
        }
        if (r == LE_BELL) putch(BELL);
        if (r == LE_HELP) showhelp(help);
        gotoxy(xpos + e.pos, ypos);
    }
}
