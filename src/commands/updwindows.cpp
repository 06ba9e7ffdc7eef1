#include "commands/updwindows.h"

#include <cstdio>
#include <cstring>

#include "commands/mergeindex.h"
#include "commands/rdwindow.h"
#include "platform/console.h"
#include "readers/bnotes.h"
#include "readers/listfile.h"
#include "readers/listpass.h"
#include "readers/nasapass.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

void set_changed() {
    sf.chflag = 1;
    kf.chflag = 1;
}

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
};

Start start;
listpass pass;
nasapass npass;
mergeindex index;

void keep_start(const UpdReport& rep) {
    std::memcpy(start.sn, znsn, sizeof znsn);
    std::memcpy(start.kep, znkep, sizeof znkep);
    std::memcpy(start.tsn, tznsn, sizeof tznsn);
    std::memcpy(start.tkep, tznkep, sizeof tznkep);
    std::memcpy(start.marks, update, sizeof update);
    start.sflag = sf.chflag;
    start.kflag = kf.chflag;
    start.rep = rep;
}

void back_to_start(UpdReport& rep) {
    std::memcpy(znsn, start.sn, sizeof znsn);
    std::memcpy(znkep, start.kep, sizeof znkep);
    std::memcpy(tznsn, start.tsn, sizeof tznsn);
    std::memcpy(tznkep, start.tkep, sizeof tznkep);
    std::memcpy(update, start.marks, sizeof update);
    sf.chflag = start.sflag;
    kf.chflag = start.kflag;
    rep = start.rep;
}

// Window w, just read into the scratch tables: counted, seeded into the
// range (the first window, with seed set) and merged. `finish` reads the
// elements of an entry that a NASA window left for later, when the entry
// may pair or is to be copied; null when the window is read whole.
void take_window(int w, int lo, int hi, int seed, UpdReport& rep, void (*finish)(int k)) {
    rep.sets += window_sets();
    if (w == 0) {
        if (seed && finish) {
            for (int k = 0; k < NSLOTS; k++) finish(k);
        }
        // Seeding from the bulletin itself, not from what an earlier command left in the scratch tables.
        if (seed && seed_range(lo, hi, rep)) set_changed();
        mergeindex_build(index, znsn, lo, hi, rep);
    }
    if (mergeindex_merge(index, znsn, znkep, tznsn, tznkep, rep, finish) > 0) set_changed();
}

void finish_nasa(int k) { nasapass_finish(npass, k, tznkep); }

// The scratch tables keep the last window merged, whole.
void finish_all() {
    for (int k = 0; k < NSLOTS; k++) finish_nasa(k);
}

int nasa_windows(int lo, int hi, int seed, UpdReport& rep) {
    nasapass_start(npass, df.chan);
    for (int w = 0;; w++) {
        clrzn(tznsn, tznkep, 0, NSLOTS - 1);
        int more = nasapass_next(npass, tznsn);
        if (more < 0) return more;
        take_window(w, lo, hi, seed, rep, finish_nasa);
        if (more == 0) {
            finish_all();
            return WINDOWS_DONE;
        }
        // Between windows: what was merged stays, the rest is not read.
        if (quitrequested()) {
            finish_all();
            return WINDOWS_QUIT;
        }
    }
}

// The windows of a bulletin that jumps back, each read from the lines filed under it.
int text_filed(int lo, int hi, int seed, UpdReport& rep) {
    back_to_start(rep);
    std::rewind(df.chan);
    listfile lf{};
    if (listfile_read(lf, df.chan) < 0) return WINDOWS_NOMEM;
    int end = WINDOWS_DONE;
    for (size_t w = 0; w < lf.nwins; w++) {
        clrzn(tznsn, tznkep, 0, NSLOTS - 1);
        listfile_window(lf, static_cast<int>(w), tznsn, tznkep);
        take_window(static_cast<int>(w), lo, hi, seed, rep, nullptr);
        if (w + 1 < lf.nwins && quitrequested()) {
            end = WINDOWS_QUIT;
            break;
        }
    }
    listfile_free(lf);
    return end;
}

int text_windows(int lo, int hi, int seed, UpdReport& rep) {
    keep_start(rep);
    listpass_start(pass, df.chan);
    for (int w = 0;; w++) {
        clrzn(tznsn, tznkep, 0, NSLOTS - 1);
        int r = listpass_next(pass, tznsn, tznkep);
        if (r == LISTPASS_BACK) return text_filed(lo, hi, seed, rep);
        take_window(w, lo, hi, seed, rep, nullptr);
        if (r == LISTPASS_LAST) return WINDOWS_DONE;
        if (quitrequested()) return WINDOWS_QUIT;
    }
}

}  // namespace

int window_sets() {
    int n = 0;
    for (uint16_t m : dataflg) n += m != 0;
    return n;
}

bool seed_range(int lo, int hi, UpdReport& rep) {
    bool changed = false;
    for (int i = lo; i <= hi && i - lo < NSLOTS; i++) {
        int k = i - lo;
        const sat_name sn = znsn[i];
        const kepfile kep = znkep[i];
        zncpy(znsn, znkep, i, i, tznsn, tznkep, k);
        if (!same_slot(sn, kep, znsn[i], znkep[i])) changed = true;
        rep.slot[i].seeded = dataflg[k] != 0;
        update[i] = static_cast<uint16_t>(slot_mark(rep.slot[i]));
    }
    return changed;
}

int updwindows(int type, int lo, int hi, int seed, UpdReport& rep) {
    rdnotes = bnotes{};
    std::rewind(df.chan);
    if (type == FORMAT_NASA) return nasa_windows(lo, hi, seed, rep);
    return text_windows(lo, hi, seed, rep);
}
