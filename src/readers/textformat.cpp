#include "readers/textformat.h"

#include <new>

#include "platform/heap.h"
#include "readers/bformat.h"
#include "readers/bulletinend.h"
#include "readers/chanfault.h"
#include "readers/linein.h"
#include "readers/rd_list.h"
#include "readers/textfiled.h"
#include "readers/textline.h"
#include "readers/textpass.h"
#include "store/slots.h"

namespace {

int recognise(FILE* chan) { return bulletin_sign(chan) == SIGN_KEYWORDS ? SCORE_SHOWN : SCORE_NO; }

// One run of the pass: read in order while the entries come in the order of
// their windows, and from the lines filed under each window once a "#"
// number puts a line back into a window already given. Large, and one run
// at a time: an in-order bulletin is read without a heap allocation.
struct textrun {
    FILE* chan;
    int igflag, elflag;
    textpass pass;
    textfiled* filed;  // once filing: the lines of each window
    int win;           // the filed window to give next
};
textrun run;

void* pass_open(FILE* chan, const scratch& s) {
    run.chan = chan;
    run.igflag = s.igflag;
    run.elflag = s.elflag;
    run.filed = nullptr;
    textpass_start(run.pass, chan, s.igflag, s.elflag);
    return &run;
}

void drop_filed(textrun& r) {
    if (!r.filed) return;
    r.filed->~textfiled();
    zfree(r.filed);
    r.filed = nullptr;
}

void pass_close(void* pass) { drop_filed(*static_cast<textrun*>(pass)); }

// Files the whole bulletin from its start: PASS_AGAIN, or PASS_NOMEM or
// PASS_READERR when it cannot be.
int file_all(textrun& r, scratch& s) {
    void* block = zalloc(sizeof(textfiled));
    if (!block) return PASS_NOMEM;
    r.filed = new (block) textfiled;
    if (!chan_seek(r.chan, 0, &s.readerr)) {
        drop_filed(r);
        return PASS_READERR;
    }
    if (textfiled_read(*r.filed, r.chan, r.igflag, r.elflag) < 0) {
        drop_filed(r);
        return PASS_NOMEM;
    }
    r.win = 0;
    return PASS_AGAIN;
}

int pass_next(void* pass, scratch& s) {
    textrun& r = *static_cast<textrun*>(pass);
    if (r.filed) {
        textfiled_window(*r.filed, r.win, s);
        r.win++;
        return static_cast<size_t>(r.win) < r.filed->nwins ? PASS_MORE : PASS_LAST;
    }
    const int got = textpass_next(r.pass, s);
    if (got == TEXTPASS_MORE) return PASS_MORE;
    if (got == TEXTPASS_LAST) return PASS_LAST;
    return file_all(r, s);
}

// The entries being listed: the open block in slot OPEN of the scratch
// tables, and the last entry in slot LAST. A header line cuts the last
// entry, as the reader cuts it (text_cut), so that entry is listed only once
// a later entry makes another the last.
constexpr int OPEN = 0;
constexpr int LAST = 1;

// A stop is asked about once for this many entries.
constexpr int STOP_EVERY = 128;

struct listing {
    scratch& s;
    const setsink& sink;
    long long open_at = -1;
    long long last_at = -1;
    bool have_last = false;
};

// An entry whose lines gave no field is no set: RELOAD would leave a placeholder for it.
bool list_last(listing& t) {
    if (!t.have_last || t.s.dataflg[LAST] == 0) return true;
    return t.sink.take(t.sink.ctx, t.s, LAST, t.last_at);
}

// The open block proved an entry: it becomes the last one.
bool take_open(listing& t) {
    if (!list_last(t)) return false;
    t.s.tznsn[LAST] = t.s.tznsn[OPEN];
    t.s.tznkep[LAST] = t.s.tznkep[OPEN];
    t.s.dataflg[LAST] = t.s.dataflg[OPEN];
    t.last_at = t.open_at;
    t.have_last = true;
    return true;
}

void cut_last(listing& t) {
    if (t.have_last) text_cut(t.s.tznsn[LAST], t.s.dataflg[LAST]);
}

// The bulletin line by line, its entries in file order as RELOAD i numbers
// them, each parsed as the reader parses it; a block that proves no entry (a
// mail header, a note) is dropped as the reader drops it.
int list_lines(linein& in, listing& t) {
    scratch& s = t.s;
    textcount count;
    textcount_start(count, 1, 1);
    textend end;
    char line[LINEIN_MAX + 1];
    for (;;) {
        long long at = linein_tell(in);
        if (linein_next(in, line) == 0) break;
        bool header;
        char* text;
        if (!text_number(count, line, &header, &text, &end)) continue;
        if (end.what == BLOCK_ENTRY && !take_open(t)) return SETS_NOMEM;
        if (header) cut_last(t);
        if (count.entry < 0) continue;
        if (end.begins) {
            if (at < 0) return SETS_UNSEEKABLE;
            if (t.sink.stop && count.entry % STOP_EVERY == 0 && t.sink.stop(t.sink.ctx)) return SETS_STOPPED;
            clrzn(s.tznsn, s.tznkep, OPEN, OPEN);
            s.dataflg[OPEN] = 0;
            t.open_at = at;
        }
        const uint16_t bits = text_parse(line, text, s.tznsn[OPEN], s.tznkep[OPEN]);
        s.dataflg[OPEN] |= bits;
        text_gave(count, bits);
    }
    text_finish(count, &end);
    // The last entry is cut as if another header followed it.
    if (end.what == BLOCK_ENTRY && !take_open(t)) return SETS_NOMEM;
    cut_last(t);
    return list_last(t) ? SETS_OK : SETS_NOMEM;
}

int list_sets(FILE* chan, scratch& s, const setsink& sink) {
    auto* in = static_cast<linein*>(zalloc(sizeof(linein)));
    if (!in) return SETS_NOMEM;
    linein_start(*in, chan);
    listing t{s, sink};
    const int r = list_lines(*in, t);
    zfree(in);
    return r;
}

int read_set(FILE* chan, long long offset, scratch& s) { return read_set_by_window(chan, offset, s, rd_list); }

}  // namespace

const formatops text_ops = {
    .recognise = recognise,
    .read_window = rd_list,
    .pass_open = pass_open,
    .pass_next = pass_next,
    .pass_close = pass_close,
    .pass_finish = nullptr,
    .pass_filter = nullptr,
    .list_sets = list_sets,
    .read_set = read_set,
    .ends_inside = text_ends_inside,
    .fault = nullptr,
    .whole_sets = false,
    .rereads_names = true,
    .faults_at_end = false,
};
