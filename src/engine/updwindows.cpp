#include "engine/updwindows.h"

#include <cstring>

#include "engine/mergeindex.h"
#include "readers/bformat.h"
#include "readers/textfiled.h"
#include "readers/textpass.h"
#include "readers/nasapass.h"
#include "store/fieldbits.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

// Everything UPDATE changes, as it was at the start: a bulletin that
// jumps back is read again from there. The scratch tables too, since each
// window is read over what the window before left in them.
struct Start {
    sat_name sn[NSLOTS];
    kepfile kep[NSLOTS];
    sat_name tsn[NSLOTS];
    kepfile tkep[NSLOTS];
    uint16_t marks[NSLOTS];
    int16_t sflag, kflag;
    UpdReport rep;
    bnotes notes;
};

// Too large for the stack, and one run at a time.
Start start;
textpass pass;
nasapass npass;
mergeindex index;
// The scratch of the NASA run, for finish_nasa.
scratch* nasa_scratch;

void keep_start(const scratch& s, const UpdReport& rep) {
    std::memcpy(start.sn, znsn, sizeof znsn);
    std::memcpy(start.kep, znkep, sizeof znkep);
    std::memcpy(start.tsn, s.tznsn, sizeof s.tznsn);
    std::memcpy(start.tkep, s.tznkep, sizeof s.tznkep);
    std::memcpy(start.marks, update, sizeof update);
    start.sflag = sf.chflag;
    start.kflag = kf.chflag;
    start.rep = rep;
    start.notes = s.notes;
}

void back_to_start(scratch& s, UpdReport& rep) {
    std::memcpy(znsn, start.sn, sizeof znsn);
    std::memcpy(znkep, start.kep, sizeof znkep);
    std::memcpy(s.tznsn, start.tsn, sizeof s.tznsn);
    std::memcpy(s.tznkep, start.tkep, sizeof s.tznkep);
    std::memcpy(update, start.marks, sizeof update);
    sf.chflag = start.sflag;
    kf.chflag = start.kflag;
    rep = start.rep;
    s.notes = start.notes;
}

bool stop_asked(const runsource& src) { return src.stop && src.stop(); }

// Window w, just read into s: counted, seeded into the range (the first
// window, with seed set) and merged. `finish` reads the elements of an entry
// that a NASA window left for later, when the entry may pair or is to be
// copied; null when the window is read whole.
void take_window(int w, int lo, int hi, int seed, scratch& s, UpdReport& rep, void (*finish)(int k)) {
    rep.sets += window_sets(s);
    rep.given += window_given(s);
    if (w == 0) {
        if (seed && finish) {
            for (int k = 0; k < NSLOTS; k++) finish(k);
        }
        // Seeding from the bulletin itself, not from what an earlier command left in the scratch tables.
        if (seed && seed_range(lo, hi, s, rep)) mark_pair_changed();
        mergeindex_build(index, znsn, lo, hi, rep);
    }
    if (mergeindex_merge(index, znsn, znkep, s.tznsn, s.tznkep, s.dataflg, rep, finish) > 0) mark_pair_changed();
}

void finish_nasa(int k) { nasapass_finish(npass, k, nasa_scratch->tznkep); }

// The scratch tables keep the last window merged, whole.
void finish_all() {
    for (int k = 0; k < NSLOTS; k++) finish_nasa(k);
}

int nasa_windows(const runsource& src, int lo, int hi, int seed, scratch& s, UpdReport& rep) {
    nasa_scratch = &s;
    nasapass_start(npass, src.chan);
    for (int w = 0;; w++) {
        clrzn(s.tznsn, s.tznkep, 0, NSLOTS - 1);
        int more = nasapass_next(npass, s);
        if (more < 0) return more;
        take_window(w, lo, hi, seed, s, rep, finish_nasa);
        if (more == 0) {
            finish_all();
            return WINDOWS_DONE;
        }
        // Between windows: what was merged stays, the rest is not read.
        if (stop_asked(src)) {
            finish_all();
            return WINDOWS_QUIT;
        }
    }
}

// The windows of a bulletin that jumps back, each read from the lines filed under it.
int text_filed(const runsource& src, int lo, int hi, int seed, scratch& s, UpdReport& rep) {
    back_to_start(s, rep);
    std::rewind(src.chan);
    textfiled filed;
    if (textfiled_read(filed, src.chan, s.igflag, s.elflag) < 0) return WINDOWS_NOMEM;
    for (size_t w = 0; w < filed.nwins; w++) {
        clrzn(s.tznsn, s.tznkep, 0, NSLOTS - 1);
        textfiled_window(filed, static_cast<int>(w), s);
        take_window(static_cast<int>(w), lo, hi, seed, s, rep, nullptr);
        if (w + 1 < filed.nwins && stop_asked(src)) return WINDOWS_QUIT;
    }
    return WINDOWS_DONE;
}

int text_windows(const runsource& src, int lo, int hi, int seed, scratch& s, UpdReport& rep) {
    keep_start(s, rep);
    textpass_start(pass, src.chan, s.igflag, s.elflag);
    for (int w = 0;; w++) {
        clrzn(s.tznsn, s.tznkep, 0, NSLOTS - 1);
        int r = textpass_next(pass, s);
        if (r == TEXTPASS_BACK) return text_filed(src, lo, hi, seed, s, rep);
        take_window(w, lo, hi, seed, s, rep, nullptr);
        if (r == TEXTPASS_LAST) return WINDOWS_DONE;
        if (stop_asked(src)) return WINDOWS_QUIT;
    }
}

}  // namespace

int window_sets(const scratch& s) {
    int n = 0;
    for (uint16_t m : s.dataflg) n += m != 0;
    return n;
}

int window_given(const scratch& s) {
    int n = 0;
    for (uint16_t m : s.dataflg) n += (m & ~DF_NAME) != 0;
    return n;
}

bool seed_range(int lo, int hi, const scratch& s, UpdReport& rep) {
    bool changed = false;
    for (int i = lo; i <= hi && i - lo < NSLOTS; i++) {
        int k = i - lo;
        const sat_name sn = znsn[i];
        const kepfile kep = znkep[i];
        zncpy(znsn, znkep, i, i, s.tznsn, s.tznkep, k);
        if (!same_slot(sn, kep, znsn[i], znkep[i])) changed = true;
        rep.slot[i].seeded = s.dataflg[k] != 0;
        update[i] = static_cast<uint16_t>(slot_mark(rep.slot[i]));
    }
    return changed;
}

int updwindows(const runsource& src, int lo, int hi, int seed, scratch& s, UpdReport& rep) {
    s.notes = bnotes{};
    std::rewind(src.chan);
    if (src.type == FORMAT_NASA) return nasa_windows(src, lo, hi, seed, s, rep);
    return text_windows(src, lo, hi, seed, s, rep);
}
