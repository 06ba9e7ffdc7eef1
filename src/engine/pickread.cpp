// The reads of the pick list: every set of the bulletin once, as the list
// keeps it, and the picked sets again, whole, from where each begins.
#include <cstring>

#include "engine/picklist.h"
#include "engine/rdwindow.h"
#include "platform/growblock.h"
#include "platform/heap.h"
#include "readers/bformat.h"
#include "readers/blkstp.h"
#include "readers/catno.h"
#include "readers/daynum.h"
#include "readers/linein.h"
#include "readers/textline.h"
#include "readers/nasapass.h"
#include "store/fieldbits.h"
#include "store/slots.h"

namespace {

// The epoch of line 1: its columns 19 to 32.
constexpr size_t EPOCH_COL = 18;
constexpr size_t EPOCH_LEN = 14;

// A stop is asked about once for this many TEXT/AMSAT entries.
constexpr int STOP_EVERY = 128;

// The texts of a row from a set as the reader gave it: its name when it
// gave one, and the first word of its id when it gave that.
void row_texts(pickrow& r, const sat_name& sn, bool named, bool numbered) {
    std::memset(r.name, 0, sizeof r.name);
    if (named) std::memcpy(r.name, sn.name, strnlen(sn.name, sizeof r.name - 1));
    std::memset(r.catno, 0, sizeof r.catno);
    r.id = -1;
    if (!numbered) return;
    char sid[sizeof sn.sid + 1];
    std::memcpy(sid, sn.sid, sizeof sn.sid);
    sid[sizeof sn.sid] = '\0';
    const char* p = sid;
    while (is_white(*p)) p++;
    size_t n = 0;
    while (p[n] && !is_white(p[n]) && n + 1 < sizeof r.catno) n++;
    std::memcpy(r.catno, p, n);
    long id;
    if (catno(sid, &id)) r.id = id;
}

// The row of entry k of a window as a reader filled it; NASA sets always
// carry a name (a two-line set's "?????") and an id.
pickrow row_of(const scratch& s, int k, int type) {
    pickrow r{};
    const uint16_t mask = s.dataflg[k];
    const bool nasa = type == FORMAT_NASA;
    r.named = mask & DF_NAME;
    row_texts(r, s.tznsn[k], nasa || r.named, nasa || (mask & DF_SID));
    r.dated = nasa || (mask & DF_ETIME);
    r.epoch = r.dated ? s.tznkep[k].etime : 0.0;
    r.pick = -1;
    r.slot = -1;
    return r;
}

bool add_row(picklist& pl, const pickrow& r) {
    constexpr size_t FIRST_ROWS = 1024;
    if (!grow_block(pl.rows, pl.nrows, pl.cap, 1, FIRST_ROWS)) return false;
    pl.rows[pl.nrows++] = r;
    return true;
}

// A NASA bulletin through the reader of UPDATE's one pass, window after
// window; only the epoch of each set's numbers is read.
int read_nasa(picklist& pl, const runsource& src, scratch& s) {
    auto* p = static_cast<nasapass*>(zalloc(sizeof(nasapass)));
    if (!p) return PICK_NOMEM;
    nasapass_start(*p, src.chan);
    int result = PICK_OK;
    for (;;) {
        int r = nasapass_next(*p, s);
        if (r < 0) {
            result = r;
            break;
        }
        for (int k = 0; k < NSLOTS && s.dataflg[k] != 0 && result == PICK_OK; k++) {
            const tleline& l1 = p->lines[k][0];
            epochdate_n(l1.len > EPOCH_COL ? l1.text + EPOCH_COL : "", EPOCH_LEN, &s.tznkep[k].etime);
            pickrow row = row_of(s, k, FORMAT_NASA);
            row.offset = l1.off;
            if (row.offset < 0) result = PICK_UNSEEKABLE;
            if (result == PICK_OK && !add_row(pl, row)) result = PICK_NOMEM;
        }
        if (result != PICK_OK || r == 0) break;
        if (src.stop && src.stop()) {
            result = PICK_QUIT;
            break;
        }
    }
    zfree(p);
    return result;
}

// The TEXT/AMSAT entries being read: the open block in slot OPEN of the
// scratch tables, and the last entry in slot LAST. A header line cuts the
// last entry, as the reader cuts it (text_cut), so that entry's row waits
// until a later entry makes another the last.
constexpr int OPEN = 0;
constexpr int LAST = 1;

struct textread {
    picklist& pl;
    scratch& s;
    long long open_at = -1;
    long long last_at = -1;
    bool have_last = false;
};

// An entry whose lines gave no field is no set: RELOAD would leave a placeholder for it.
bool add_last(textread& t) {
    if (!t.have_last || t.s.dataflg[LAST] == 0) return true;
    pickrow row = row_of(t.s, LAST, FORMAT_TEXT);
    row.offset = t.last_at;
    return add_row(t.pl, row);
}

// The open block proved an entry: it becomes the last one.
bool take_open(textread& t) {
    if (!add_last(t)) return false;
    t.s.tznsn[LAST] = t.s.tznsn[OPEN];
    t.s.tznkep[LAST] = t.s.tznkep[OPEN];
    t.s.dataflg[LAST] = t.s.dataflg[OPEN];
    t.last_at = t.open_at;
    t.have_last = true;
    return true;
}

void cut_last(textread& t) {
    if (t.have_last) text_cut(t.s.tznsn[LAST], t.s.dataflg[LAST]);
}

// A TEXT/AMSAT bulletin line by line, its entries in file order as RELOAD i
// numbers them, each parsed as the reader parses it; a block that proves no
// entry (a mail header, a note) is dropped as the reader drops it.
int read_text(picklist& pl, const runsource& src, scratch& s) {
    auto* in = static_cast<linein*>(zalloc(sizeof(linein)));
    if (!in) return PICK_NOMEM;
    linein_start(*in, src.chan);
    textcount count;
    textcount_start(count, 1, 1);
    textend end;
    textread t{pl, s};
    int result = PICK_OK;
    char line[LINEIN_MAX + 1];
    for (;;) {
        long long at = linein_tell(*in);
        if (linein_next(*in, line) == 0) break;
        bool header;
        char* text;
        if (!text_number(count, line, &header, &text, &end)) continue;
        if (end.what == BLOCK_ENTRY && !take_open(t)) {
            result = PICK_NOMEM;
            break;
        }
        if (header) cut_last(t);
        if (count.entry < 0) continue;
        if (end.begins) {
            if (at < 0) {
                result = PICK_UNSEEKABLE;
                break;
            }
            if (src.stop && count.entry % STOP_EVERY == 0 && src.stop()) {
                result = PICK_QUIT;
                break;
            }
            clrzn(s.tznsn, s.tznkep, OPEN, OPEN);
            s.dataflg[OPEN] = 0;
            t.open_at = at;
        }
        const uint16_t bits = text_parse(line, text, s.tznsn[OPEN], s.tznkep[OPEN]);
        s.dataflg[OPEN] |= bits;
        text_gave(count, bits);
    }
    if (result == PICK_OK) {
        text_finish(count, &end);
        // The last entry is cut as if another header followed it.
        if (end.what == BLOCK_ENTRY && !take_open(t)) result = PICK_NOMEM;
    }
    if (result == PICK_OK) {
        cut_last(t);
        if (!add_last(t)) result = PICK_NOMEM;
    }
    zfree(in);
    return result;
}

void release(picklist& pl) {
    zfree(pl.rows);
    zfree(pl.shown);
    pl.rows = nullptr;
    pl.shown = nullptr;
    pl.nrows = pl.cap = pl.nshown = 0;
}

// Whether the set read again into entry 0 of s is the one the row lists.
bool same_set(const pickrow& want, const scratch& s, int type) {
    const pickrow got = row_of(s, 0, type);
    if (std::strcmp(got.catno, want.catno) != 0 || got.dated != want.dated) return false;
    if (got.dated && std::memcmp(&got.epoch, &want.epoch, sizeof got.epoch) != 0) return false;
    // A NASA set read from its line 1 lacks the name line: the row keeps that name.
    return type == FORMAT_NASA || (got.named == want.named && std::strcmp(got.name, want.name) == 0);
}

}  // namespace

picklist::~picklist() { release(*this); }

int picklist_read(picklist& pl, const runsource& src, int slots, scratch& s) {
    release(pl);
    pl.type = src.type;
    pl.slots = slots < 0 ? 0 : slots > NSLOTS ? NSLOTS : slots;
    pl.npicks = 0;
    pl.filter[0] = '\0';
    s.notes = bnotes{};
    int r = src.type == FORMAT_NASA ? read_nasa(pl, src, s) : read_text(pl, src, s);
    if (r == PICK_OK && pl.nrows > 0) {
        pl.shown = static_cast<int*>(zalloc(pl.nrows * sizeof(int)));
        if (!pl.shown) r = PICK_NOMEM;
    }
    if (r != PICK_OK) {
        release(pl);
        return r;
    }
    for (size_t i = 0; i < pl.nrows; i++) pl.shown[i] = static_cast<int>(i);
    pl.nshown = pl.nrows;
    return PICK_OK;
}

int pick_reread(const picklist& pl, const int* rows, int n, const runsource& src, scratch& out) {
    // One set at a time, read as RELOAD reads its window into entry 0, over
    // the bytes of out's entry k: a field that the set names but leaves
    // empty keeps entry 0's placeholder, as when the list was read.
    static scratch one;
    clrzn(out.tznsn, out.tznkep, 0, NSLOTS - 1);
    std::memset(out.dataflg, 0, sizeof out.dataflg);
    out.notes = bnotes{};
    // RELOAD's report counts the sets of the whole bulletin.
    out.bsets = static_cast<long>(pl.nrows);
    if (n > NSLOTS) n = NSLOTS;
    for (int k = 0; k < n; k++) {
        const pickrow& want = pl.rows[rows[k]];
        if (std::fseek(src.chan, static_cast<long>(want.offset), SEEK_SET) != 0) return PICK_UNSEEKABLE;
        one.tznsn[0] = out.tznsn[k];
        one.tznkep[0] = out.tznkep[k];
        clrzn(one.tznsn, one.tznkep, 0, NSLOTS - 1);
        one.igflag = 1;
        one.elflag = 1;
        one.notes = bnotes{};
        if (rdwindow(src.chan, pl.type, 0, one) < 0 || one.dataflg[0] == 0) return PICK_CHANGED;
        if (!same_set(want, one, pl.type)) return PICK_CHANGED;
        out.tznsn[k] = one.tznsn[0];
        out.tznkep[k] = one.tznkep[0];
        out.dataflg[k] = one.dataflg[0];
        // The name line is not read again; its name as the reader stored it, zero bytes after it.
        if (pl.type == FORMAT_NASA && want.named) {
            std::memcpy(out.tznsn[k].name, want.name, sizeof want.name);
            out.dataflg[k] |= DF_NAME;
        }
    }
    return PICK_OK;
}
