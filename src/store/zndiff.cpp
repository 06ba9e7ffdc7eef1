#include "store/zndiff.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/regfile.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"
#include "store/znfiles.h"

namespace {

enum { READ_WHOLE, READ_SHORT, READ_FAILED };

sat_name disk_names[NSLOTS];
kepfile disk_keps[NSLOTS];

// Reads a file of the pair into `table`; a file that is not there counts as short.
template <typename Rec>
int read_table(const char* name, Rec* table, unsigned (*reader)(FILE*, Rec*)) {
    int err = 0;
    FILE* f = fopen_regular(name, "rb", &err);
    if (!f) return err == ENOENT || err == ENOTDIR ? READ_SHORT : READ_FAILED;
    unsigned count = reader(f, table);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return READ_FAILED;
    return count == NSLOTS ? READ_WHOLE : READ_SHORT;
}

}  // namespace

int slots_unlike_disk() {
    // The load reads into a copy of the working set, and a placeholder keeps
    // the bytes after its texts, so the same start gives the same slots.
    std::memcpy(disk_names, znsn, sizeof disk_names);
    std::memcpy(disk_keps, znkep, sizeof disk_keps);
    int keps = read_table(kf.name, disk_keps, rd_znkf);
    int names = read_table(sf.name, disk_names, rd_znsf);
    if (keps == READ_FAILED || names == READ_FAILED) return -1;
    // As the load: a short Kep file leaves placeholder elements, a short
    // name file placeholders in both tables.
    if (names == READ_SHORT) {
        clrzn(disk_names, disk_keps, 0, NSLOTS - 1);
    } else if (keps == READ_SHORT) {
        clrzn(nullptr, disk_keps, 0, NSLOTS - 1);
    }
    int unlike = 0;
    for (int i = 0; i < NSLOTS; i++) {
        if (!same_slot(znsn[i], znkep[i], disk_names[i], disk_keps[i])) unlike++;
    }
    return unlike;
}
