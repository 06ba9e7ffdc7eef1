#include <unistd.h>

#include <cerrno>

#include "files/fileacts.h"

namespace {
// unlink, not remove: a directory of that name is never taken away.
void delete_one(ifile& f) {
    if (!fnamed(f)) return;
    close_chan(f);
    if (unlink(f.name) != 0 && errno != ENOENT) ffail("Cannot delete file", f.name, errno);
    f.chflag = 0;
}
}  // namespace

// DELETE: no confirmation; the name stays, and a file already gone is no fault.
void filedelete(int type) {
    delete_one(*ftfirst(type));
    if (ifile* s = ftsecond(type)) delete_one(*s);
}
