#include "readers/omm/ommformat.h"

#include <cstdio>
#include <cstring>

#include "readers/omm/ommlook.h"
#include "readers/omm/ommpass.h"
#include "readers/omm/ommread.h"
#include "readers/omm/ommtext.h"
#include "store/fieldbits.h"
#include "store/slots.h"

namespace {

int recognise(FILE* chan) {
    const ommlook look = omm_look_stream(chan);
    return look.form != 0 && look.score > OMM_SCORE_NONE ? SCORE_SHOWN : SCORE_NO;
}

// A reader's result below 0 as the format's error; records skipped go to
// the notes either way.
int ended(ommreader* r, int result, scratch& s) {
    const ommstatus& st = omm_status(r);
    if (st.skips.count > 0) {
        bnotes skips{};
        skips.skipped = static_cast<int>(st.skips.count);
        skips.firstskip = static_cast<int>(st.skips.first.line);
        note_add(s.notes, skips);
    }
    if (result >= 0) return result;
    s.errline = static_cast<int>(st.line > 0 ? st.line : st.records);
    s.errcol = static_cast<int>(st.col);
    std::snprintf(s.errwhat, sizeof s.errwhat, "%s", st.what);
    switch (result) {
    case OMM_CUT: return OMMF_CUT;
    case OMM_SYNTAX: return OMMF_SYNTAX;
    case OMM_READERR: return OMMF_READERR;
    }
    return OMMF_NOMEM;
}

// One run of the pass. Large (the places of a window's records), and one
// run at a time.
struct ommrun {
    ommreader* r;  // null: the bulletin is in no form
    ommpass p;
    scratch* s;  // the tables of the window just read
};
ommrun run;

// A reader of the bulletin's form from the stream's position, which is its
// start; null when it is in no form (*form 0) or memory runs out.
ommreader* open_form(FILE* chan, int* form) {
    *form = omm_look_stream(chan).form;
    return *form != 0 ? omm_open(chan, *form) : nullptr;
}

// The run of one read of the windows; `defer` as ommpass_start takes it.
ommrun* open_run(FILE* chan, bool defer) {
    int form;
    run.r = open_form(chan, &form);
    if (!run.r && form != 0) return nullptr;
    if (run.r) ommpass_start(run.p, run.r, defer);
    return &run;
}

// UPDATE's pass reads the numbers of a record only when it is used.
void* pass_open(FILE* chan, const scratch&) { return open_run(chan, true); }

// The next window as the pass gives it: 1 when records follow, 0 when none
// do, or the format's error.
int next_window(ommrun& r, scratch& s) {
    if (!r.r) return OMMF_NOFORM;
    r.s = &s;
    const int got = ommpass_next(r.p, s);
    return got < 0 || got == 0 ? ended(r.r, got, s) : got;
}

int pass_next(void* pass, scratch& s) {
    const int got = next_window(*static_cast<ommrun*>(pass), s);
    if (got < 0) return got;
    return got == 1 ? PASS_MORE : PASS_LAST;
}

void pass_close(void* pass) {
    ommrun& r = *static_cast<ommrun*>(pass);
    if (r.r) omm_close(r.r);
    r.r = nullptr;
}

bool pass_finish(void* pass, int k) {
    ommrun& r = *static_cast<ommrun*>(pass);
    return !r.r || ommpass_finish(r.p, k, *r.s);
}

void pass_filter(void* pass, const pairfilter& filter) {
    ommrun& r = *static_cast<ommrun*>(pass);
    if (r.r) ommpass_filter(r.p, filter);
}

int read_window(FILE* chan, scratch& s, int off) {
    if (!open_run(chan, false)) return OMMF_NOMEM;
    int got = 1;
    for (int w = 0; got == 1 && w * NSLOTS <= off; w++) {
        if (w > 0) clrzn(s.tznsn, s.tznkep, 0, NSLOTS - 1);
        got = next_window(run, s);
        // The bulletin ends before window off: it has no entry.
        if (got == 0 && (w + 1) * NSLOTS <= off) {
            clrzn(s.tznsn, s.tznkep, 0, NSLOTS - 1);
            std::memset(s.dataflg, 0, sizeof s.dataflg);
        }
    }
    pass_close(&run);
    return got;
}

// A stop is asked about once for this many records.
constexpr long STOP_EVERY = 128;

int list_records(ommreader* r, scratch& s, const setsink& sink) {
    ommrec rec;
    ommwhere at;
    int got;
    while ((got = omm_next(r, rec, at)) == OMM_GOT) {
        if (at.offset < 0) return SETS_UNSEEKABLE;
        if (sink.stop && at.record % STOP_EVERY == 0 && sink.stop(sink.ctx)) return SETS_STOPPED;
        clrzn(s.tznsn, s.tznkep, 0, 0);
        s.dataflg[0] = 0;
        omm_fill(rec, s.tznsn[0], s.tznkep[0], s.dataflg[0]);
        if (!sink_take(sink, s, 0, at.offset, s.dataflg[0] & DF_NAME ? rec.name : nullptr)) return SETS_NOMEM;
    }
    return got == OMM_END ? ended(r, SETS_OK, s) : ended(r, got, s);
}

int list_sets(FILE* chan, scratch& s, const setsink& sink) {
    int form;
    ommreader* r = open_form(chan, &form);
    if (!r) return form != 0 ? static_cast<int>(SETS_NOMEM) : static_cast<int>(OMMF_NOFORM);
    const int got = list_records(r, s, sink);
    omm_close(r);
    return got;
}

int read_set(FILE* chan, long long offset, scratch& s) {
    if (std::fseek(chan, 0, SEEK_SET) != 0) return SETS_UNSEEKABLE;
    const int form = omm_look_stream(chan).form;
    ommrec rec;
    if (form == 0 || omm_reread(chan, form, offset, rec) != OMM_GOT) return SETS_CHANGED;
    s.dataflg[0] = 0;
    omm_fill(rec, s.tznsn[0], s.tznkep[0], s.dataflg[0]);
    return SETS_OK;
}

bool fault(int err, const scratch& s, const char* name, char* out, size_t size) {
    // Where and what the read met, as the reader told them (ended).
    ommstatus failed{};
    failed.line = s.errline;
    failed.col = s.errcol;
    std::snprintf(failed.what, sizeof failed.what, "%s", s.errwhat);
    switch (err) {
    case OMMF_CUT: omm_failnote(OMM_CUT, failed, name, out, size); return true;
    case OMMF_SYNTAX: omm_failnote(OMM_SYNTAX, failed, name, out, size); return true;
    case OMMF_READERR: omm_failnote(OMM_READERR, failed, name, out, size); return true;
    case OMMF_NOMEM: omm_failnote(OMM_NOMEM, failed, name, out, size); return true;
    case OMMF_NOFORM: std::snprintf(out, size, "%s is in no OMM form (CSV, JSON, XML or KVN)", name); return true;
    }
    return false;
}

}  // namespace

const formatops omm_ops = {
    .recognise = recognise,
    .read_window = read_window,
    .pass_open = pass_open,
    .pass_next = pass_next,
    .pass_close = pass_close,
    .pass_finish = pass_finish,
    .pass_filter = pass_filter,
    .list_sets = list_sets,
    .read_set = read_set,
    .ends_inside = nullptr,
    .fault = fault,
    .whole_sets = true,
    .rereads_names = true,
    .faults_at_end = true,
};
