// The reads of the pick list: every set of the bulletin once, as the list
// keeps it, and the picked sets again, whole, from where each begins.
#include <cerrno>
#include <cstring>

#include "engine/bulletincheck.h"
#include "engine/picklist.h"
#include "platform/growblock.h"
#include "platform/heap.h"
#include "readers/blkstp.h"
#include "readers/catno.h"
#include "readers/chanfault.h"
#include "readers/fieldtext.h"
#include "store/fieldbits.h"
#include "store/slots.h"

namespace {

// The texts of a row from a set as the reader gave it: its name when it
// gave one (whole when the format kept it, else as the slot takes it), and
// the first word of its id when it gave that.
void row_texts(pickrow& r, const sat_name& sn, const char* whole, bool named, bool numbered) {
    std::memset(r.name, 0, sizeof r.name);
    if (named) {
        const char* name = whole ? whole : sn.name;
        std::memcpy(r.name, name, strnlen(name, whole ? sizeof r.name - 1 : sizeof sn.name - 1));
    }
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

// The row of entry k of a window as a reader filled it; the sets of a
// format of whole sets always carry a name (a NASA two-line set's "?????"),
// an id and an epoch.
pickrow row_of(const scratch& s, int k, bool whole, const char* name) {
    pickrow r{};
    const uint16_t mask = s.dataflg[k];
    r.named = mask & DF_NAME;
    row_texts(r, s.tznsn[k], name, whole || r.named, whole || (mask & DF_SID));
    r.dated = whole || (mask & DF_ETIME);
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

// The list being read: where the format's sets go.
struct listing {
    picklist& pl;
    const runsource& src;
};

bool take_named(void* ctx, const scratch& s, int k, long long offset, const char* name) {
    listing& l = *static_cast<listing*>(ctx);
    pickrow row = row_of(s, k, l.pl.format->ops->whole_sets, name);
    row.offset = offset;
    return add_row(l.pl, row);
}

bool take_row(void* ctx, const scratch& s, int k, long long offset) { return take_named(ctx, s, k, offset, nullptr); }

bool stop_listing(void* ctx) { return stop_asked(static_cast<listing*>(ctx)->src); }

void release(picklist& pl) {
    zfree(pl.rows);
    zfree(pl.shown);
    pl.rows = nullptr;
    pl.shown = nullptr;
    pl.nrows = pl.cap = pl.nshown = 0;
}

// Whether the set read again into entry 0 of s is the one the row lists.
bool same_set(const pickrow& want, const scratch& s, const formatops& ops) {
    const pickrow got = row_of(s, 0, ops.whole_sets, nullptr);
    if (std::strcmp(got.catno, want.catno) != 0 || got.dated != want.dated) return false;
    if (got.dated && std::memcmp(&got.epoch, &want.epoch, sizeof got.epoch) != 0) return false;
    // A set read again without its name: the row keeps that name.
    if (!ops.rereads_names) return true;
    char name[sizeof sat_name::name];
    pick_slotname(want, name);
    return got.named == want.named && std::strcmp(got.name, name) == 0;
}

}  // namespace

picklist::~picklist() { release(*this); }

void pick_slotname(const pickrow& r, char (&out)[sizeof sat_name::name]) {
    putfield(out, sizeof out - 1, r.name, sizeof out - 1);
}

int picklist_read(picklist& pl, const runsource& src, int slots, scratch& s) {
    release(pl);
    pl.format = src.format;
    pl.slots = slots < 0 ? 0 : slots > NSLOTS ? NSLOTS : slots;
    pl.npicks = 0;
    pl.filter[0] = '\0';
    s.notes = bnotes{};
    if (const int refused = bulletin_check(src, &s.readerr)) {
        return refused == BULLETIN_UNREAD ? PICK_READERR : refused;
    }
    listing l{pl, src};
    const setsink sink{&l, take_row, src.stop ? stop_listing : nullptr, take_named};
    int r = PICK_READERR;
    if (chan_seek(src.chan, 0, &s.readerr)) {
        r = src.format->ops->list_sets(src.chan, s, sink);
        if (chan_failed(src.chan, &s.readerr)) r = PICK_READERR;
    } else if (s.readerr == ESPIPE) {
        // A pipe, which no set could be read again from.
        r = PICK_UNSEEKABLE;
    }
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
    const formatops& ops = *pl.format->ops;
    for (int k = 0; k < n; k++) {
        const pickrow& want = pl.rows[rows[k]];
        one.tznsn[0] = out.tznsn[k];
        one.tznkep[0] = out.tznkep[k];
        clrzn(one.tznsn, one.tznkep, 0, NSLOTS - 1);
        one.igflag = 1;
        one.elflag = 1;
        one.notes = bnotes{};
        const int got = ops.read_set(src.chan, want.offset, one);
        if (got != SETS_OK) {
            out.readerr = one.readerr;
            return got;
        }
        if (!same_set(want, one, ops)) return PICK_CHANGED;
        out.tznsn[k] = one.tznsn[0];
        out.tznkep[k] = one.tznkep[0];
        out.dataflg[k] = one.dataflg[0];
        // The name is not read again; its name as the reader stored it, zero bytes after it.
        if (!ops.rereads_names && want.named) {
            pick_slotname(want, out.tznsn[k].name);
            out.dataflg[k] |= DF_NAME;
        }
    }
    return PICK_OK;
}
