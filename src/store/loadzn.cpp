#include "store/loadzn.h"

#include <cstdio>

#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"
#include "store/znfiles.h"

int loadzn(int kboth) {
    int result = 0;
    if (!kf.chflag) {
        kf.chan = std::fopen(kf.name, "rb");
        if (!kf.chan || rd_znkf(kf.chan, znkep) != NSLOTS) clrzn(kboth ? znsn : nullptr, znkep, 0, NSLOTS - 1);
        close_chan(kf);
    }
    if (!sf.chflag) {
        sf.chan = std::fopen(sf.name, "rb");
        if (!sf.chan || rd_znsf(sf.chan, znsn) != NSLOTS) {
            clrzn(znsn, znkep, 0, NSLOTS - 1);
            result = 1;
        }
        close_chan(sf);
    }
    return result;
}
