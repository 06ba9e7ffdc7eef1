#include "readers/rd_nasa.h"

#include <cstring>

#include "readers/blkstp.h"
#include "readers/catno.h"
#include "readers/daynum.h"
#include "readers/fieldtext.h"
#include "readers/inttext.h"
#include "readers/prs.h"
#include "readers/tlescan.h"
#include "store/fieldbits.h"
#include "store/tables.h"

namespace {

enum Kind { UNDECIDED, TWOLINE, THREELINE };

// The text from column offset `at` on; columns past the end of a short line
// are blank.
const char* col(const tleline& l, size_t at) { return at < l.len ? l.text + at : ""; }

// The name line, without the "0 " that some distributors put before a name.
void nameline(const tleline& l, sat_name& sn, uint16_t& mask) {
    char text[sizeof l.text];
    std::memcpy(text, l.text, sizeof text);
    const char* name = text[0] == '0' && text[1] == ' ' ? text + 2 : text;
    blkstp(text);
    putfield(sn.name, sizeof sn.name - 1, name, sizeof sn.name - 1);
    mask |= DF_NAME;
}

void line1(const tleline& l, sat_name& sn, kepfile& kp, uint16_t& mask) {
    char work[30];
    // An Alpha-5 number keeps the text the bulletin gives it.
    long alpha;
    if (alpha5(col(l, 2), &alpha)) {
        putfield(sn.sid, sizeof sn.sid - 1, col(l, 2), 5);
    } else {
        int32_t cat;
        prslong(col(l, 2), 5, &cat);
        inttext(sn.sid, sizeof sn.sid, cat, 5);
    }
    putfield(work, 14, col(l, 18), 14);
    mask |= DF_SID;
    epochdate(work, &kp.etime);
    mask |= DF_ETIME;
    prsdouble(col(l, 33), 10, &kp.decay);
    mask |= DF_DECAY;
    int16_t elset;
    prsint(col(l, 64), 4, &elset);
    blkstp(sn.sid);
    std::memcpy(work, " Ele Set ", 9);
    inttext(work + 9, sizeof work - 9, elset, 0);
    size_t n = std::strlen(sn.sid);
    putfield(sn.sid + n, static_cast<int>(sizeof sn.sid - 1 - n), work, sizeof sn.sid - n);
}

void line2(const tleline& l2, kepfile& kp, uint16_t& mask) {
    tleline l = l2;
    prsdouble(col(l, 8), 8, &kp.inc);
    mask |= DF_INC;
    prsdouble(col(l, 17), 8, &kp.raan);
    mask |= DF_RAAN;
    // The eccentricity's decimal point is implied before its seven digits.
    if (l.len > 25) l.text[25] = '.';
    prsdouble(col(l, 25), 8, &kp.ecc);
    mask |= DF_ECC;
    prsdouble(col(l, 34), 8, &kp.ap);
    mask |= DF_AP;
    prsdouble(col(l, 43), 8, &kp.ma);
    mask |= DF_MA;
    prsdouble(col(l, 52), 11, &kp.mm);
    mask |= DF_MM;
    prslong(col(l, 63), 5, &kp.erev);
    mask |= DF_EREV;
}

// The sets of one call as they are numbered into the window.
struct Window {
    sat_name* sat;
    kepfile* kep;
    int off;
    int entry;
    Kind kind;
};

bool in_window(const Window& w, int entry) { return entry >= w.off && static_cast<long long>(entry) - w.off < NSLOTS; }

// The lines skipped before set `entry` (the scan's count since the last
// set) are told by the call whose window holds that set.
void take_skipped(tlescan& s, const Window& w, int entry) {
    if (in_window(w, entry)) note_add(rdnotes, s.pending);
    s.pending = bnotes{};
}

// Numbers the next set and stores it when it falls in the window. Returns
// true for the first set past the window: nothing after it matters.
bool place(Window& w, const tleset& set) {
    bool named = set.named && w.kind == THREELINE;
    w.entry++;
    long long k = static_cast<long long>(w.entry) - w.off;
    if (k >= NSLOTS) return true;
    if (k < 0) return false;
    if (set.named && !named) note_skipped(rdnotes, set.name.no);
    bool ok1 = tle_sumok(set.l1);
    if (!ok1 || !tle_sumok(set.l2)) note_badsum(rdnotes, ok1 ? set.l2.no : set.l1.no);
    if (named) {
        nameline(set.name, w.sat[k], dataflg[k]);
    } else {
        std::memcpy(w.sat[k].name, "?????", 6);
    }
    line1(set.l1, w.sat[k], w.kep[k], dataflg[k]);
    line2(set.l2, w.kep[k], dataflg[k]);
    return false;
}

}  // namespace

int nasa_errline;

int rd_nasa(FILE* chan, sat_name* sat, kepfile* kep, int off) {
    std::memset(dataflg, 0, sizeof dataflg);
    tlescan s;
    tlescan_start(s, chan);
    Window w{sat, kep, off, -1, UNDECIDED};
    // The first set waits until the second shows whether sets carry names.
    tleset first, set;
    bool held = false;
    for (int found = 0; tlescan_next(s, set); found++) {
        take_skipped(s, w, found);
        if (w.kind == UNDECIDED) {
            if (!held) {
                first = set;
                held = true;
                continue;
            }
            w.kind = set.named ? THREELINE : TWOLINE;
            held = false;
            if (place(w, first)) return 1;
        }
        if (place(w, set)) return 1;
    }
    // The lines after the last set: this call has read them all.
    note_add(rdnotes, s.pending);
    if (held) {
        w.kind = first.named ? THREELINE : TWOLINE;
        if (place(w, first)) return 1;
    }
    if (w.entry < 0 && s.fault) {
        nasa_errline = s.faultline;
        return s.fault;
    }
    return 0;
}
