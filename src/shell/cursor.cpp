#include "shell/cursor.h"

#include <algorithm>

namespace {

// A move by a row or by one item goes only to an item that is there.
int if_there(int n, int at, int to) { return to >= 0 && to < n ? to : at; }

}  // namespace

int cursor_to(const cursorkeys& how, int n, int at, Key k) {
    const int last = std::max(n - 1, 0);
    switch (k.kind) {
    case KeyKind::Up: return if_there(n, at, at - how.width);
    case KeyKind::Down: return if_there(n, at, at + how.width);
    case KeyKind::Left:
        if (!how.sideways) return -1;
        return if_there(n, at, at - 1);
    case KeyKind::Right:
        if (!how.sideways) return -1;
        return if_there(n, at, at + 1);
    case KeyKind::PgUp:
        if (how.page == 0) return -1;
        return std::max(at - how.page, 0);
    case KeyKind::PgDn:
        if (how.page == 0) return -1;
        return std::min(at + how.page, last);
    case KeyKind::Home: return 0;
    case KeyKind::End: return last;
    default: return -1;
    }
}
