#include "readers/listpass.h"

#include <cstring>

namespace {

// The window of an entry; lines of no entry yet (-1) lie in none.
int window_of(int entry) { return entry < 0 ? -1 : entry / NSLOTS; }

}  // namespace

void listpass_start(listpass& p, FILE* chan, int igflag) {
    linein_start(p.in, chan);
    listcount_start(p.count, igflag);
    p.win = 0;
    p.last = -1;
    p.held = false;
}

int listpass_next(listpass& p, scratch& s) {
    std::memset(s.dataflg, 0, sizeof s.dataflg);
    p.last = -1;
    bool header;
    for (;;) {
        if (p.held) {
            // Numbered, and its header has cut the windows before; it may belong to a later window still.
            header = false;
        } else {
            if (linein_next(p.in, p.line) == 0) break;
            if (!list_number(p.count, p.line, &header, &p.text)) continue;
        }
        if (header && p.last >= 0) list_cut(s.tznsn[p.last], s.dataflg[p.last]);
        int w = window_of(p.count.entry);
        if (w < 0) continue;
        if (w < p.win) return LISTPASS_BACK;
        if (w > p.win) {
            // No later line comes back to this window, so its last entry
            // is cut now as at the next header or the end of the file.
            if (p.last >= 0) list_cut(s.tznsn[p.last], s.dataflg[p.last]);
            p.held = true;
            p.win++;
            return LISTPASS_MORE;
        }
        p.held = false;
        p.last = p.count.entry - p.win * NSLOTS;
        list_parse(p.line, p.text, s.tznsn[p.last], s.tznkep[p.last], s.dataflg[p.last]);
    }
    if (p.last >= 0) list_cut(s.tznsn[p.last], s.dataflg[p.last]);
    return LISTPASS_LAST;
}
