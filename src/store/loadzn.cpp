#include "store/loadzn.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/cutname.h"
#include "platform/regfile.h"
#include "store/ifile.h"
#include "store/pdone.h"
#include "store/slots.h"
#include "store/tables.h"
#include "store/znfiles.h"

namespace {

enum { FILE_READ, FILE_MISSING, FILE_UNREADABLE };

// The row of the screens' one-line messages.
constexpr int LOAD_MSG_ROW = 9;

// The tables as the load makes them; they become the working set only when
// both files could be read, or were missing.
sat_name names[NSLOTS];
kepfile keps[NSLOTS];

// "Cannot read file: NAME (REASON)" or "Not a regular file: NAME", the name
// cut to fit the row, then the closing pause.
void cannot_read(const ifile& f, int err) {
    char after[128] = "";
    const char* before = "Not a regular file: ";
    if (err != REG_NOT_REGULAR) {
        before = "Cannot read file: ";
        std::snprintf(after, sizeof after, " (%s)", std::strerror(err));
    }
    size_t fixed = std::strlen(before) + std::strlen(after);
    char shown[SCR_COLS + 1];
    cut_name(shown, sizeof shown, f.name, fixed < SCR_COLS ? SCR_COLS - fixed : 0);
    char text[3 * SCR_COLS];
    std::snprintf(text, sizeof text, "%s%s%s\r\n", before, shown, after);
    gotoxy(1, LOAD_MSG_ROW);
    clreol();
    cputs_cut(text);
    pdone();
}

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

int znload(int kboth, const ifile** which, int* err) {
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

int loadzn(int kboth) {
    const ifile* which = nullptr;
    int err = 0;
    int result = znload(kboth, &which, &err);
    if (result < 0) cannot_read(*which, err);
    return result;
}
