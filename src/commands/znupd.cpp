#include "commands/znupd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "commands/slotkeys.h"
#include "platform/ascii.h"
#include "platform/attrs.h"
#include "store/fieldbits.h"
#include "store/tables.h"

namespace {

// A text field as far as its terminator or, without one, its whole width.
std::string_view field(const char* f, size_t width) { return std::string_view(f, strnlen(f, width)); }

// Letters compared without regard to case, every other byte as it is.
bool same_name(std::string_view a, std::string_view b) { return ascii_casecmp(a, b) == 0; }

// The fields of one source entry that its mask says it carries.
void copy_fields(sat_name& tsn, kepfile& tk, const sat_name& fsn, const kepfile& fk, uint16_t m) {
    if (m & DF_SID) std::memcpy(tsn.sid, fsn.sid, sizeof tsn.sid);
    if ((m & DF_RECORD) == DF_RECORD) {
        tk = fk;
        return;
    }
    // Mean motion and decay travel with the leading block; they have no copy of their own.
    if ((m & DF_ELEMENTS) == DF_ELEMENTS) {
        tk.etime = fk.etime;
        tk.inc = fk.inc;
        tk.raan = fk.raan;
        tk.ecc = fk.ecc;
        tk.ap = fk.ap;
        tk.ma = fk.ma;
        tk.mm = fk.mm;
        tk.decay = fk.decay;
        tk.erev = fk.erev;
    }
    if (m & DF_BLATLON) {
        tk.blat = fk.blat;
        tk.blon = fk.blon;
    }
    if (m & DF_MODE) std::strncpy(tk.mode, fk.mode, sizeof tk.mode);
    if (m & DF_FREQ) std::strncpy(tk.freq, fk.freq, sizeof tk.freq);
    if (m & DF_STYPE) tk.stype = fk.stype;
    if (m & DF_MTYPE) tk.mtype = fk.mtype;
}

}  // namespace

int znupd(sat_name* tsn, kepfile* tk, int tst, int tend, const sat_name* fsn, const kepfile* fk, int fst,
          int fend) {
    if (tst < 0) tst = 0;
    if (tend > NSLOTS - 1) tend = NSLOTS - 1;
    if (fst < 0) fst = 0;
    if (fend > NSLOTS - 1) fend = NSLOTS - 1;
    int mflag = 0;
    for (int i = tst; i <= tend; i++) {
        strip_name(tsn[i].name);
        // A slot that still holds its own placeholder has nothing to be matched by.
        if (!pairable(tsn[i], i)) continue;
        std::string_view name = field(tsn[i].name, sizeof tsn[i].name);
        long l;
        if (!sid_number(tsn[i].sid, &l)) l = -1;
        int nidx = -1;
        int ididx = -1;
        for (int j = fst; j <= fend; j++) {
            bool cflag = false;
            if (same_name(name, field(fsn[j].name, sizeof fsn[j].name))) {
                cflag = true;
                update[i] = (nidx == -1 && ididx == -1 && update[i] == ATTR_NORMAL) ? ATTR_BRIGHT : ATTR_CONFLICT;
                nidx = j;
            }
            long id;
            if (l > 0 && sid_number(fsn[j].sid, &id) && id == l) {
                cflag = true;
                bool first = ((nidx == -1 && update[i] == ATTR_NORMAL) || nidx == j) && ididx == -1 &&
                             update[i] != ATTR_CONFLICT;
                update[i] = first ? ATTR_BRIGHT : ATTR_CONFLICT;
                ididx = j;
            }
            if (cflag) {
                copy_fields(tsn[i], tk[i], fsn[j], fk[j], dataflg[j]);
                mflag++;
            }
        }
    }
    return mflag;
}
