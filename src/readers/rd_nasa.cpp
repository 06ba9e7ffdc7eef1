#include "readers/rd_nasa.h"

#include <cstring>

#include "readers/blkstp.h"
#include "readers/daynum.h"
#include "readers/fieldtext.h"
#include "readers/prs.h"
#include "store/fieldbits.h"
#include "store/tables.h"

namespace {

enum Pos { NAMELINE = 0, LINE1 = 1, LINE2 = 2, SETDONE = 3 };
enum Kind { UNDECIDED, TWOLINE, THREELINE };

bool begins(const char* line, char a) { return line[0] == a && line[1] == ' '; }

// The text from column offset `at` on; columns past the end of a short line
// are blank.
const char* col(const char* line, size_t len, size_t at) { return at < len ? line + at : ""; }

void nameline(char* line, sat_name& sn, uint16_t& mask) {
    if (char* nl = std::strchr(line, '\n')) *nl = '\0';
    blkstp(line);
    putfield(sn.name, sizeof sn.name - 1, line, sizeof sn.name - 1);
    mask |= DF_NAME;
}

void line1(const char* line, size_t len, sat_name& sn, kepfile& kp, uint16_t& mask) {
    char work[30];
    int32_t cat;
    prslong(col(line, len, 2), 5, &cat);
    std::snprintf(sn.sid, sizeof sn.sid, "%05ld", static_cast<long>(cat));
    putfield(work, 14, col(line, len, 18), 14);
    mask |= DF_SID;
    epochdate(work, &kp.etime);
    mask |= DF_ETIME;
    prsdouble(col(line, len, 33), 10, &kp.decay);
    mask |= DF_DECAY;
    int16_t elset;
    prsint(col(line, len, 64), 4, &elset);
    blkstp(sn.sid);
    std::snprintf(work, sizeof work, " Ele Set %d", elset);
    size_t n = std::strlen(sn.sid);
    putfield(sn.sid + n, static_cast<int>(sizeof sn.sid - 1 - n), work, sizeof sn.sid - n);
}

int line2(char* line, size_t len, const sat_name& sn, kepfile& kp, uint16_t& mask) {
    int32_t cat;
    prslong(col(line, len, 2), 5, &cat);
    if (cat != headlong(sn.sid)) return -3;
    prsdouble(col(line, len, 8), 8, &kp.inc);
    mask |= DF_INC;
    prsdouble(col(line, len, 17), 8, &kp.raan);
    mask |= DF_RAAN;
    // The eccentricity's decimal point is implied before its seven digits.
    if (len > 25) line[25] = '.';
    prsdouble(col(line, len, 25), 8, &kp.ecc);
    mask |= DF_ECC;
    prsdouble(col(line, len, 34), 8, &kp.ap);
    mask |= DF_AP;
    prsdouble(col(line, len, 43), 8, &kp.ma);
    mask |= DF_MA;
    prsdouble(col(line, len, 52), 11, &kp.mm);
    mask |= DF_MM;
    prslong(col(line, len, 63), 5, &kp.erev);
    mask |= DF_EREV;
    return 0;
}

}  // namespace

int nasa_errline;

int rd_nasa(FILE* chan, sat_name* sat, kepfile* kep, int off) {
    std::memset(dataflg, 0, sizeof dataflg);
    char line[81];
    int entry = -1;
    int pos = SETDONE;
    Kind kind = UNDECIDED;
    int lineno = 0;
    bool linestart = true;
    auto fail = [&](int err) {
        nasa_errline = lineno;
        return err;
    };
    while (std::fgets(line, sizeof line, chan)) {
        // A line longer than the buffer arrives in pieces; they share its number.
        if (linestart) lineno++;
        linestart = std::strchr(line, '\n') != nullptr;
        if (kind == UNDECIDED) {
            if (begins(line, '1')) {
                kind = TWOLINE;
            } else if (begins(line, '2')) {
                return fail(-1);
            } else {
                kind = THREELINE;
            }
        }
        if (pos == SETDONE) {
            entry++;
            pos = kind == TWOLINE ? LINE1 : NAMELINE;
        }
        long long k = static_cast<long long>(entry) - off;
        if (k < 0) {
            pos++;
            continue;
        }
        // The first line of an entry past the window settles the result:
        // nothing after it is examined.
        if (k >= NSLOTS) return 1;
        size_t len = std::strlen(line);
        switch (pos) {
        case NAMELINE:
            nameline(line, sat[k], dataflg[k]);
            break;
        case LINE1:
            if (kind == TWOLINE) std::snprintf(sat[k].name, sizeof sat[k].name, "%s", "?????");
            if (!begins(line, '1')) return fail(-1);
            line1(line, len, sat[k], kep[k], dataflg[k]);
            break;
        default:
            if (!begins(line, '2')) return fail(-2);
            if (int err = line2(line, len, sat[k], kep[k], dataflg[k])) return fail(err);
            break;
        }
        pos++;
    }
    return 0;
}
