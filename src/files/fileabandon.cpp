#include "files/fileacts.h"

namespace {
void abandon_one(ifile& f) {
    f.chflag = 0;
    close_chan(f);
}
}  // namespace

// ABANDON: nothing is written; with the flags clear the next load reads the
// files again, dropping every slot change since they were last written.
void fileabandon(int type) {
    abandon_one(*ftfirst(type));
    if (ifile* s = ftsecond(type)) abandon_one(*s);
}
