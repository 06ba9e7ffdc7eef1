#pragma once
// The counting NASA reader that the program had before it recognised sets by
// their lines: every third (or second) line is taken as the next line of a
// set, whatever it holds. On a well-formed bulletin the program's reader
// must give exactly what this one gives; the tests keep it as the reference.
#include <cstdio>
#include <cstring>

#include "readers/blkstp.h"
#include "readers/daynum.h"
#include "readers/fieldtext.h"
#include "readers/prs.h"
#include "store/records.h"

namespace counting {

inline bool begins(const char* line, char a) { return line[0] == a && line[1] == ' '; }

inline const char* col(const char* line, size_t len, size_t at) { return at < len ? line + at : ""; }

inline void line1(const char* line, size_t len, sat_name& sn, kepfile& kp, uint16_t& mask) {
    char work[30];
    int32_t cat;
    prslong(col(line, len, 2), 5, &cat);
    std::snprintf(sn.sid, sizeof sn.sid, "%05ld", static_cast<long>(cat));
    putfield(work, 14, col(line, len, 18), 14);
    mask |= 0x0002;
    epochdate(work, &kp.etime);
    mask |= 0x0004;
    prsdouble(col(line, len, 33), 10, &kp.decay);
    mask |= 0x0200;
    int16_t elset;
    prsint(col(line, len, 64), 4, &elset);
    blkstp(sn.sid);
    std::snprintf(work, sizeof work, " Ele Set %d", elset);
    size_t n = std::strlen(sn.sid);
    putfield(sn.sid + n, static_cast<int>(sizeof sn.sid - 1 - n), work, sizeof sn.sid - n);
}

inline int line2(char* line, size_t len, const sat_name& sn, kepfile& kp, uint16_t& mask) {
    int32_t cat;
    prslong(col(line, len, 2), 5, &cat);
    if (cat != headlong(sn.sid)) return -3;
    prsdouble(col(line, len, 8), 8, &kp.inc);
    mask |= 0x0008;
    prsdouble(col(line, len, 17), 8, &kp.raan);
    mask |= 0x0010;
    if (len > 25) line[25] = '.';
    prsdouble(col(line, len, 25), 8, &kp.ecc);
    mask |= 0x0020;
    prsdouble(col(line, len, 34), 8, &kp.ap);
    mask |= 0x0040;
    prsdouble(col(line, len, 43), 8, &kp.ma);
    mask |= 0x0080;
    prsdouble(col(line, len, 52), 11, &kp.mm);
    mask |= 0x0100;
    prslong(col(line, len, 63), 5, &kp.erev);
    mask |= 0x0400;
    return 0;
}

// One window, as the program's reader is called; masks into `mask`.
inline int rd_nasa(FILE* chan, sat_name* sat, kepfile* kep, uint16_t* mask, int off) {
    std::memset(mask, 0, NSLOTS * sizeof *mask);
    char line[81];
    int entry = -1;
    int pos = 3;
    enum { UNDECIDED, TWOLINE, THREELINE } kind = UNDECIDED;
    while (std::fgets(line, sizeof line, chan)) {
        if (kind == UNDECIDED) {
            if (begins(line, '1')) {
                kind = TWOLINE;
            } else if (begins(line, '2')) {
                return -1;
            } else {
                kind = THREELINE;
            }
        }
        if (pos == 3) {
            entry++;
            pos = kind == TWOLINE ? 1 : 0;
        }
        long long k = static_cast<long long>(entry) - off;
        if (k < 0) {
            pos++;
            continue;
        }
        if (k >= NSLOTS) return 1;
        size_t len = std::strlen(line);
        if (pos == 0) {
            if (char* nl = std::strchr(line, '\n')) *nl = '\0';
            blkstp(line);
            putfield(sat[k].name, sizeof sat[k].name - 1, line, sizeof sat[k].name - 1);
            mask[k] |= 0x0001;
        } else if (pos == 1) {
            if (kind == TWOLINE) std::snprintf(sat[k].name, sizeof sat[k].name, "%s", "?????");
            if (!begins(line, '1')) return -1;
            line1(line, len, sat[k], kep[k], mask[k]);
        } else {
            if (!begins(line, '2')) return -2;
            if (int err = line2(line, len, sat[k], kep[k], mask[k])) return err;
        }
        pos++;
    }
    return 0;
}

}  // namespace counting
