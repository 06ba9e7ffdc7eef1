#include "readers/textpass.h"

#include <cstring>

#include "store/slots.h"

namespace {

// The window of an entry; lines of no entry yet (-1) lie in none.
int window_of(int entry) { return entry < 0 ? -1 : entry / NSLOTS; }

int slot_of(int entry) { return entry % NSLOTS; }

// A block of a later window opens: no later line comes back to this window
// but through a header, which cuts it anyway, so its last entry is cut now,
// as rd_list cuts it at the next header or the end of the file. The block is
// read over the slot as the caller's reset will leave it for the next window.
void open_ahead(textpass& p, scratch& s, int entry) {
    if (p.last >= 0) text_cut(s.tznsn[p.last], s.dataflg[p.last]);
    int k = slot_of(entry);
    p.asn = s.tznsn[k];
    p.akep = s.tznkep[k];
    clrslot(p.asn, p.akep, k);
    p.amask = 0;
    p.ahead = true;
}

// Ends, for the pass, the block that ended before a line or with the
// bulletin: counts the lines it passed over, undoes a block of this window
// that proved no entry, and holds back an entry of a later window. Returns
// true for such an entry: the window ends.
bool end_block_in_pass(textpass& p, scratch& s, const textend& end) {
    // The entry before them is in this window, or there is none and this is window 0.
    note_add(s.notes, end.skipped);
    const bool ahead = p.ahead;
    if (end.what != BLOCK_NONE) p.ahead = false;
    if (end.what == BLOCK_SKIPPED && !ahead) {
        text_undo(s, slot_of(end.entry), p.last, p.saved);
    }
    if (end.what == BLOCK_ENTRY && ahead) {
        p.waiting = true;
        p.aentry = end.entry;
        return true;
    }
    return false;
}

// The entry that waited, into its slot of the window now read.
void place_waiting(textpass& p, scratch& s) {
    int k = slot_of(p.aentry);
    s.tznsn[k] = p.asn;
    s.tznkep[k] = p.akep;
    s.dataflg[k] = p.amask;
    p.last = k;
    p.waiting = false;
}

}  // namespace

void textpass_start(textpass& p, FILE* chan, int igflag, int elflag) {
    linein_start(p.in, chan);
    textcount_start(p.count, igflag, elflag);
    p.win = 0;
    p.last = -1;
    p.ahead = false;
    p.waiting = false;
    p.held = false;
}

int textpass_next(textpass& p, scratch& s) {
    std::memset(s.dataflg, 0, sizeof s.dataflg);
    p.last = -1;
    if (p.waiting) {
        // The windows before the entry's own are empty.
        if (window_of(p.aentry) > p.win) {
            p.win++;
            return TEXTPASS_MORE;
        }
        place_waiting(p, s);
    }
    textend end;
    for (;;) {
        if (p.held) {
            // What ended before it has been acted on.
            p.held = false;
        } else {
            if (linein_next(p.in, p.line) == 0) break;
            if (!text_number(p.count, p.line, &p.header, &p.text, &end)) continue;
            p.begins = end.begins;
            // Most lines end nothing.
            if ((end.what != BLOCK_NONE || end.skipped.skipped > 0) && end_block_in_pass(p, s, end)) {
                p.held = true;
                p.win++;
                return TEXTPASS_MORE;
            }
        }
        if (p.header && p.last >= 0) text_cut(s.tznsn[p.last], s.dataflg[p.last]);
        int w = window_of(p.count.entry);
        if (w < 0) continue;
        if (w < p.win) return TEXTPASS_BACK;
        if (p.begins && w > p.win) open_ahead(p, s, p.count.entry);
        if (p.ahead) {
            uint16_t bits = text_parse(p.line, p.text, p.asn, p.akep);
            p.amask |= bits;
            text_gave(p.count, bits);
            continue;
        }
        text_take(p.count, p.line, p.text, p.begins, s, slot_of(p.count.entry), p.last, p.saved);
    }
    text_finish(p.count, &end);
    if (end_block_in_pass(p, s, end)) {
        p.win++;
        return TEXTPASS_MORE;
    }
    if (p.last >= 0) text_cut(s.tznsn[p.last], s.dataflg[p.last]);
    return TEXTPASS_LAST;
}
