#include "store/workset.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/regfile.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"
#include "store/znfiles.h"

namespace {

enum { FILE_READ, FILE_MISSING, FILE_UNREADABLE };

// The tables as the load makes them; they become the working set only when
// both files could be read, or were missing.
sat_name names[NSLOTS];
kepfile keps[NSLOTS];

// Reads one file of the pair into `table` with `reader`; *count tells how
// many whole records it held, *err why an unreadable file could not be read.
template <typename Rec>
int read_one(ifile& f, Rec* table, unsigned (*reader)(FILE*, Rec*), unsigned* count, int* err) {
    f.chan = fopen_regular(f.name, "rb", err);
    if (!f.chan) {
        if (*err == ENOENT || *err == ENOTDIR) {
            seen_missing(f.seen);
            return FILE_MISSING;
        }
        return FILE_UNREADABLE;
    }
    struct stat st;
    if (fstat(fileno(f.chan), &st) == 0) {
        seen_present(f.seen, st);
    } else {
        f.seen.state = SEEN_NOTHING;
    }
    errno = 0;
    *count = reader(f.chan, table);
    if (std::ferror(f.chan)) {
        *err = errno ? errno : EIO;
        close_chan(f);
        return FILE_UNREADABLE;
    }
    close_chan(f);
    return FILE_READ;
}

}  // namespace

int load_working_set(int kboth, const ifile** which, int* err) {
    std::memcpy(names, znsn, sizeof names);
    std::memcpy(keps, znkep, sizeof keps);
    int result = 0;
    if (!kf.chflag) {
        unsigned count = 0;
        *which = &kf;
        if (read_one(kf, keps, rd_znkf, &count, err) == FILE_UNREADABLE) return -1;
        if (count != NSLOTS) clrzn(kboth ? names : nullptr, keps, 0, NSLOTS - 1);
    }
    if (!sf.chflag) {
        unsigned count = 0;
        *which = &sf;
        if (read_one(sf, names, rd_znsf, &count, err) == FILE_UNREADABLE) return -1;
        if (count != NSLOTS) {
            clrzn(names, keps, 0, NSLOTS - 1);
            result = 1;
        }
    }
    std::memcpy(znsn, names, sizeof znsn);
    std::memcpy(znkep, keps, sizeof znkep);
    return result;
}
