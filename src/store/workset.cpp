#include "store/workset.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/regfile.h"
#include "save/tail.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"
#include "store/znfiles.h"

namespace {

enum { FILE_READ, FILE_MISSING, FILE_STOPPED };

// The tables as the load makes them; they become the working set only when
// both files could be read, or were missing. The same for what follows the
// records.
sat_name names[NSLOTS];
kepfile keps[NSLOTS];

// Reads one file of the pair into `table` with `reader`, and what follows its
// records into `tail`. A file that is there but cannot be read whole stops
// the load: *err says why (*found, the bytes of a short file).
template <typename Rec>
int read_one(ifile& f, Rec* table, unsigned (*reader)(FILE*, Rec*), std::vector<uint8_t>& tail, int* err,
             long long* found) {
    tail.clear();
    f.chan = fopen_regular(f.name, "rb", err);
    if (!f.chan) {
        if (*err == ENOENT || *err == ENOTDIR) {
            seen_missing(f.seen);
            return FILE_MISSING;
        }
        return FILE_STOPPED;
    }
    struct stat st;
    if (fstat(fileno(f.chan), &st) == 0) {
        seen_present(f.seen, st);
    } else {
        f.seen.state = SEEN_NOTHING;
    }
    errno = 0;
    unsigned count = reader(f.chan, table);
    int result = FILE_READ;
    // A read error part-way is no short file: the bytes are there.
    if (std::ferror(f.chan)) {
        *err = errno ? errno : EIO;
        result = FILE_STOPPED;
    } else if (count != NSLOTS) {
        *err = LOAD_DAMAGED;
        if (found) *found = ftello(f.chan);
        result = FILE_STOPPED;
    } else if (int why = tail_read(f.chan, tail)) {
        *err = why;
        result = FILE_STOPPED;
    }
    close_chan(f);
    return result;
}

}  // namespace

int load_working_set(int kboth, const ifile** which, int* err, long long* found) {
    std::memcpy(names, znsn, sizeof names);
    std::memcpy(keps, znkep, sizeof keps);
    std::vector<uint8_t> names_tail, keps_tail;
    int result = 0;
    if (!kf.chflag) {
        *which = &kf;
        int r = read_one(kf, keps, rd_znkf, keps_tail, err, found);
        if (r == FILE_STOPPED) return -1;
        if (r == FILE_MISSING) clrzn(kboth ? names : nullptr, keps, 0, NSLOTS - 1);
    }
    if (!sf.chflag) {
        *which = &sf;
        int r = read_one(sf, names, rd_znsf, names_tail, err, found);
        if (r == FILE_STOPPED) return -1;
        if (r == FILE_MISSING) {
            clrzn(names, keps, 0, NSLOTS - 1);
            result = 1;
        }
    }
    std::memcpy(znsn, names, sizeof znsn);
    std::memcpy(znkep, keps, sizeof znkep);
    if (!kf.chflag) kf.tail.swap(keps_tail);
    if (!sf.chflag) sf.tail.swap(names_tail);
    return result;
}

size_t records_size(const ifile& f) { return &f == &kf ? KEP_FILESIZE : SN_FILESIZE; }
