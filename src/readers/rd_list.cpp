#include "readers/rd_list.h"

#include <cstring>

#include "readers/textline.h"

namespace {

// One window's read: what the open block's slot held before the block, to
// be put back should the block prove no entry, and where a block outside the
// window is read, for the fields it gives.
struct windowread {
    scratch& s;
    int off;
    int result = 0;
    int last = -1;  // the slot that received the latest line, -1 none
    slotsave saved{};
    sat_name other_sn{};
    kepfile other_kep{};

    bool in_window(int entry) const { return entry >= off && entry - off < NSLOTS; }
};

// Ends, for this window, the block that ended before a line or with the
// bulletin: counts the lines it passed over when the window owns them, and
// undoes a block of the window that proved no entry. Returns true when no
// later line can belong to the window.
bool end_block_in_window(windowread& r, const textcount& c, const textend& end) {
    if (end.skipped.skipped > 0 && r.in_window(text_owner(c))) note_add(r.s.notes, end.skipped);
    if (end.what == BLOCK_SKIPPED && r.in_window(end.entry)) {
        text_undo(r.s, end.entry - r.off, r.last, r.saved);
    }
    if (end.what == BLOCK_ENTRY && static_cast<long long>(end.entry) - r.off >= NSLOTS) {
        r.result = 1;
        // Numbered in file order, no later line can come back into the window.
        return r.s.igflag != 0;
    }
    return false;
}

}  // namespace

int rd_list(FILE* chan, scratch& s, int off) {
    std::memset(s.dataflg, 0, sizeof s.dataflg);
    windowread r{s, off};
    char line[81];
    textcount count;
    textcount_start(count, s.igflag, s.elflag);
    textend end;
    bool stopped = false;
    while (!stopped && std::fgets(line, sizeof line, chan)) {
        bool header;
        char* p;
        if (!text_number(count, line, &header, &p, &end)) continue;
        stopped = end_block_in_window(r, count, end);
        if (stopped) break;
        if (header && r.last >= 0) text_cut(s.tznsn[r.last], s.dataflg[r.last]);
        if (count.entry < 0) continue;
        if (!r.in_window(count.entry)) {
            text_gave(count, text_parse(line, p, r.other_sn, r.other_kep));
            continue;
        }
        text_take(count, line, p, end.begins, s, count.entry - off, r.last, r.saved);
    }
    if (!stopped) {
        text_finish(count, &end);
        end_block_in_window(r, count, end);
    }
    // The last entry is treated as if another header followed it.
    if (r.last >= 0) text_cut(s.tznsn[r.last], s.dataflg[r.last]);
    return r.result;
}
