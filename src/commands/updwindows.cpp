#include "commands/updwindows.h"

#include <cstdio>

#include "commands/rdwindow.h"
#include "commands/znupd.h"
#include "platform/console.h"
#include "readers/bnotes.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

void set_changed() {
    sf.chflag = 1;
    kf.chflag = 1;
}

// The entries that the reader gave in the window just read.
int window_sets() {
    int n = 0;
    for (uint16_t m : dataflg) n += m != 0;
    return n;
}

// Fills slot lo + k with scratch entry k, as RELOAD does. Returns whether
// any slot changed.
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

}  // namespace

int updwindows(int type, int lo, int hi, int seed, UpdReport& rep) {
    int more;
    int off = 0;
    rdnotes = bnotes{};
    do {
        std::rewind(df.chan);
        clrzn(tznsn, tznkep, 0, NSLOTS - 1);
        more = rdwindow(type, off);
        if (more < 0) return more;
        rep.sets += window_sets();
        // Seeding from the bulletin itself, not from what an earlier command left in the scratch tables.
        if (seed && off == 0 && seed_range(lo, hi, rep)) set_changed();
        if (znupd(znsn, znkep, lo, hi, tznsn, tznkep, 0, NSLOTS, rep) > 0) set_changed();
        off += NSLOTS;
        // Between windows: what was merged stays, the rest is not read.
        if (more != 0 && quitrequested()) return WINDOWS_QUIT;
    } while (more != 0);
    return WINDOWS_DONE;
}
