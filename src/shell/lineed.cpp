#include "shell/lineed.h"

#include <cstring>

namespace {

// The cells from..to-1 are to be drawn again.
void changed(lineed* e, int from, int to) {
    e->from = from;
    e->to = to;
}

// Takes out the character in cell k: the text after it moves one cell to the
// left, and the cell freed at the new end becomes a blank.
void take_out(lineed* e, int k) {
    e->cnt--;
    std::memmove(e->buf + k, e->buf + k + 1, static_cast<size_t>(e->cnt - k));
    e->buf[e->cnt] = ' ';
    changed(e, k, e->cnt + 1);
}

// Overtype: the character goes into the cursor's cell. The cursor may stand
// past the end of the text (Right): the cells in between become blanks, so
// the text holds no zero byte before its end.
void type(lineed* e, char c) {
    const int end = e->cnt;
    for (; e->cnt < e->pos; e->cnt++) e->buf[e->cnt] = ' ';
    if (e->pos == e->max) {
        // The field is full: the character is dropped.
        changed(e, end, e->cnt);
        return;
    }
    e->buf[e->pos] = c;
    changed(e, end < e->pos ? end : e->pos, e->pos + 1);
    e->pos++;
    if (e->pos > e->cnt) e->cnt = e->pos;
}

// Ctrl-U: the field is emptied and the cursor goes to its first cell; the
// cells the text held are drawn blank.
void empty(lineed* e) {
    const int held = e->cnt;
    for (int k = 0; k < held; k++) e->buf[k] = ' ';
    e->cnt = 0;
    e->pos = 0;
    changed(e, 0, held);
}

// A character below the blank: no file name or range holds one, and typed
// into a name it would open a file other than the one shown.
bool is_control(unsigned char c) { return c < ' '; }

}  // namespace

void lineed_start(lineed* e, char* buf, int len) {
    e->buf = buf;
    e->max = len - 1;
    e->cnt = static_cast<int>(strnlen(buf, static_cast<size_t>(e->max)));
    e->pos = e->cnt;
    changed(e, 0, e->cnt);
}

int lineed_key(lineed* e, Key k) {
    changed(e, 0, 0);
    switch (k.kind) {
    case KeyKind::Enter:
    case KeyKind::Esc: e->buf[e->cnt] = '\0'; return k.kind == KeyKind::Esc ? LE_CANCEL : LE_ACCEPT;
    case KeyKind::Backspace:
        if (e->pos > e->cnt) {
            // Past the end of the text there is nothing to erase.
            e->pos--;
        } else if (e->pos > 0) {
            e->pos--;
            take_out(e, e->pos);
        }
        return LE_CONTINUE;
    case KeyKind::CtrlU: empty(e); return LE_CONTINUE;
    case KeyKind::Char:
        if (is_control(k.ch)) return LE_BELL;
        type(e, static_cast<char>(k.ch));
        return LE_CONTINUE;
    case KeyKind::Home: e->pos = 0; return LE_CONTINUE;
    case KeyKind::Left:
        if (e->pos > 0) e->pos--;
        return LE_CONTINUE;
    case KeyKind::Right:
        if (e->pos < e->max) e->pos++;
        return LE_CONTINUE;
    // End stands on the last character, not after it.
    case KeyKind::End: e->pos = e->cnt > 0 ? e->cnt - 1 : 0; return LE_CONTINUE;
    case KeyKind::Del:
        if (e->pos < e->cnt) take_out(e, e->pos);
        return LE_CONTINUE;
    case KeyKind::F1: return LE_HELP;
    default: return LE_BELL;
    }
}
