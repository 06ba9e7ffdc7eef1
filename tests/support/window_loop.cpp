#include "support/window_loop.h"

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

}  // namespace

int ref_updwindows(int type, int lo, int hi, int seed, UpdReport& rep) {
    int more;
    int off = 0;
    rdnotes = bnotes{};
    do {
        std::rewind(df.chan);
        clrzn(tznsn, tznkep, 0, NSLOTS - 1);
        more = rdwindow(type, off);
        if (more < 0) return more;
        rep.sets += window_sets();
        if (seed && off == 0 && seed_range(lo, hi, rep)) set_changed();
        if (znupd(znsn, znkep, lo, hi, tznsn, tznkep, 0, NSLOTS, rep) > 0) set_changed();
        off += NSLOTS;
        if (more != 0 && quitrequested()) return WINDOWS_QUIT;
    } while (more != 0);
    return WINDOWS_DONE;
}
