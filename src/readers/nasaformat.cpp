#include "readers/nasaformat.h"

#include "platform/heap.h"
#include "readers/bformat.h"
#include "readers/bulletinend.h"
#include "readers/daynum.h"
#include "readers/nasapass.h"
#include "readers/rd_nasa.h"
#include "store/fieldbits.h"

namespace {

// The epoch of line 1: its columns 19 to 32.
constexpr size_t EPOCH_COL = 18;
constexpr size_t EPOCH_LEN = 14;

int recognise(FILE* chan) {
    const int sign = bulletin_sign(chan);
    if (sign == SIGN_SETS) return SCORE_SHOWN;
    // A bulletin that shows neither kind is read as NASA sets: its reader names the line it refuses.
    return sign == SIGN_NONE ? SCORE_FALLBACK : SCORE_NO;
}

// One run of the pass, and the Kep table of the window it read last, where
// the numbers left for later go. Large (a block of the file, the lines of a
// window's sets), and one run at a time: a bulletin is read without a heap
// allocation.
struct nasarun {
    nasapass p;
    kepfile* kep;
};
nasarun run;

void* pass_open(FILE* chan, const scratch&) {
    nasapass_start(run.p, chan);
    run.kep = nullptr;
    return &run;
}

int pass_next(void* pass, scratch& s) {
    nasarun& r = *static_cast<nasarun*>(pass);
    r.kep = s.tznkep;
    return nasapass_next(r.p, s);
}

void pass_close(void*) {}

bool pass_finish(void* pass, int k) {
    nasarun& r = *static_cast<nasarun*>(pass);
    nasapass_finish(r.p, k, r.kep);
    return true;
}

// The sets through the reader of the one pass, window after window; only the
// epoch of each set's numbers is read.
int list_windows(nasapass& p, scratch& s, const setsink& sink) {
    for (;;) {
        const int r = nasapass_next(p, s);
        if (r < 0) return r;
        for (int k = 0; k < NSLOTS && s.dataflg[k] != 0; k++) {
            const tleline& l1 = p.lines[k][0];
            epochdate_n(l1.len > EPOCH_COL ? l1.text + EPOCH_COL : "", EPOCH_LEN, &s.tznkep[k].etime);
            if (l1.off < 0) return SETS_UNSEEKABLE;
            char name[sizeof tleline::text];
            if (s.dataflg[k] & DF_NAME) nasapass_name(p, k, name, sizeof name);
            if (!sink_take(sink, s, k, l1.off, s.dataflg[k] & DF_NAME ? name : nullptr)) return SETS_NOMEM;
        }
        if (r == 0) return SETS_OK;
        if (sink.stop && sink.stop(sink.ctx)) return SETS_STOPPED;
    }
}

int list_sets(FILE* chan, scratch& s, const setsink& sink) {
    auto* p = static_cast<nasapass*>(zalloc(sizeof(nasapass)));
    if (!p) return SETS_NOMEM;
    nasapass_start(*p, chan);
    const int r = list_windows(*p, s, sink);
    zfree(p);
    return r;
}

int read_set(FILE* chan, long long offset, scratch& s) { return read_set_by_window(chan, offset, s, rd_nasa); }

}  // namespace

// A set read from its line 1 has no name line before it: the list keeps its name.
const formatops nasa_ops = {
    .recognise = recognise,
    .read_window = rd_nasa,
    .pass_open = pass_open,
    .pass_next = pass_next,
    .pass_close = pass_close,
    .pass_finish = pass_finish,
    .pass_filter = nullptr,
    .list_sets = list_sets,
    .read_set = read_set,
    .ends_inside = nasa_ends_inside,
    .fault = nullptr,
    .whole_sets = true,
    .rereads_names = false,
    .faults_at_end = false,
};
