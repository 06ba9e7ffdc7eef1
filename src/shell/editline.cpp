#include "shell/editline.h"

#include <cstring>

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/shown.h"

int parmcnt;

namespace {

int xpos, ypos;

// One cell of the field. A control character shows as a stand-in, so every
// byte of the text takes exactly one cell and the cursor stays on its cell.
void show(int k, char c) {
    gotoxy(xpos + k, ypos);
    putch(shown_char(c));
}

// Moves the text after cell k one cell to the left and blanks the cell freed
// at the new end; parmcnt has already been lowered.
void close_gap(char* buf, int k) {
    for (int i = k; i < parmcnt; i++) {
        buf[i] = buf[i + 1];
        show(i, buf[i]);
    }
    buf[parmcnt] = ' ';
    show(parmcnt, ' ');
}

}  // namespace

int editline(char* buf, int len) {
    const int max = len - 1;
    parmcnt = static_cast<int>(strnlen(buf, max));
    int pos = parmcnt;
    xpos = wherex();
    ypos = wherey();
    for (int k = 0; k < parmcnt; k++) show(k, buf[k]);
    gotoxy(xpos + pos, ypos);
    setcursortype(CURSOR_NORMAL);
    for (;;) {
        int c = getkey();
        if (c == K_ENTER || c == K_ESC) {
            buf[parmcnt] = '\0';
            setcursortype(CURSOR_HIDDEN);
            return c == K_ESC;
        }
        if (c == K_EXT) {
            switch (getkey()) {
                case SC_HOME: pos = 0; break;
                case SC_LEFT:
                    if (pos > 0) pos--;
                    break;
                case SC_RIGHT:
                    if (pos < max) pos++;
                    break;
                case SC_END: pos = parmcnt > 0 ? parmcnt - 1 : 0; break;
                case SC_DEL:
                    if (pos < parmcnt) {
                        parmcnt--;
                        close_gap(buf, pos);
                    }
                    break;
                default: putch(7); break;
            }
        } else if (c == K_BS || c == K_DEL127) {
            if (pos > parmcnt) {
                // Past the end of the text there is nothing to erase.
                pos--;
            } else if (pos > 0) {
                parmcnt--;
                pos--;
                close_gap(buf, pos);
            }
        } else {
            // The cursor may stand past the end of the text (Right): blank the
            // cells in between, so the text holds no zero byte before its end.
            for (; parmcnt < pos; parmcnt++) {
                buf[parmcnt] = ' ';
                show(parmcnt, ' ');
            }
            buf[pos] = static_cast<char>(c);
            pos++;
            if (pos > parmcnt) parmcnt = pos;
            if (parmcnt <= max) {
                show(pos - 1, buf[pos - 1]);
            } else {
                // The field was full: the character is dropped.
                parmcnt = max;
                pos = max;
            }
        }
        gotoxy(xpos + pos, ypos);
    }
}
