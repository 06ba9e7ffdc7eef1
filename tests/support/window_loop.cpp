#include "support/window_loop.h"

#include <cstdio>

#include "commands/rdwindow.h"
#include "commands/znupd.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

int ref_updwindows(int type, int lo, int hi, int seed) {
    int more;
    int off = 0;
    do {
        std::rewind(df.chan);
        clrzn(tznsn, tznkep, 0, NSLOTS - 1);
        more = rdwindow(type, off);
        if (more < 0) return more;
        if (seed && off == 0 && zncpy(znsn, znkep, lo, hi, tznsn, tznkep, 0) > 0) {
            sf.chflag = 1;
            kf.chflag = 1;
        }
        if (znupd(znsn, znkep, lo, hi, tznsn, tznkep, 0, NSLOTS) > 0) {
            sf.chflag = 1;
            kf.chflag = 1;
        }
        off += NSLOTS;
    } while (more != 0);
    return 0;
}
