#include "files/fileacts.h"

// CLOSE/UPDATE: the name file is written before the Kep file; the bulletin
// and the list file are only closed.
void fileclose(int type) {
    ifile& f = *ftfirst(type);
    if (fnamed(f)) {
        if (type == 2) {
            znback(f, false);
        } else {
            close_chan(f);
            f.chflag = 0;
        }
    }
    if (type == 2 && fnamed(kf)) znback(kf, true);
}
