/*
 * Closes a file and writes its table back if marked changed; a failed write keeps the mark.
 */
#include "files/fileacts.h"
#include "store/tables.h"
#include "store/znfiles.h"

int znback(ifile& f, bool kep) {
    close_chan(f);
    if (!f.chflag) return 0;
    int err = kep ? znsave_kf(f.name, znkep) : znsave_sf(f.name, znsn);
    if (err) {
        ffail("Cannot write file", f.name, err);
        return err;
    }
    f.chflag = 0;
    return 0;
}
