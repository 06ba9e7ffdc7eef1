#include "readers/nasapass.h"

#include <cstring>

#include "readers/blkstp.h"
#include "readers/catno.h"
#include "readers/daynum.h"
#include "readers/fieldtext.h"
#include "readers/inttext.h"
#include "readers/prs.h"
#include "readers/tlescan.h"
#include "store/fieldbits.h"

namespace {

// The text from column offset `at` on; columns past the end of a short line
// are blank.
const char* col(const tleline& l, size_t at) { return at < l.len ? l.text + at : ""; }

// The name of a name line: its text without the "0 " that some distributors
// put before a name, trailing blanks dropped. Points into text.
const char* name_text(const tleline& l, char (&text)[sizeof tleline::text]) {
    std::memcpy(text, l.text, sizeof text);
    const char* name = text[0] == '0' && text[1] == ' ' ? text + 2 : text;
    blkstp(text);
    return name;
}

void nameline(const tleline& l, sat_name& sn, uint16_t& mask) {
    char text[sizeof l.text];
    putfield(sn.name, sizeof sn.name - 1, name_text(l, text), sizeof sn.name - 1);
    mask |= DF_NAME;
}

// The fields of line 1 and line 2 that a set always gives.
constexpr uint16_t LINE1_BITS = DF_SID | DF_ETIME | DF_DECAY;
constexpr uint16_t LINE2_BITS = DF_INC | DF_RAAN | DF_ECC | DF_AP | DF_MA | DF_MM | DF_EREV;

// The id: the catalogue number and the element set number of line 1.
void line1_sid(const tleline& l, sat_name& sn) {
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
    int16_t elset;
    prsint(col(l, 64), 4, &elset);
    blkstp(sn.sid);
    std::memcpy(work, " Ele Set ", 9);
    inttext(work + 9, sizeof work - 9, elset, 0);
    size_t n = std::strlen(sn.sid);
    putfield(sn.sid + n, static_cast<int>(sizeof sn.sid - 1 - n), work, sizeof sn.sid - n);
}

// The epoch and the elements of lines 1 and 2.
void set_numbers(const tleline& l1, const tleline& l2, kepfile& kp) {
    epochdate_n(col(l1, 18), 14, &kp.etime);
    prsdouble(col(l1, 33), 10, &kp.decay);
    tleline l = l2;
    prsdouble(col(l, 8), 8, &kp.inc);
    prsdouble(col(l, 17), 8, &kp.raan);
    // The eccentricity's decimal point is implied before its seven digits.
    if (l.len > 25) l.text[25] = '.';
    prsdouble(col(l, 25), 8, &kp.ecc);
    prsdouble(col(l, 34), 8, &kp.ap);
    prsdouble(col(l, 43), 8, &kp.ma);
    prsdouble(col(l, 52), 11, &kp.mm);
    prslong(col(l, 63), 5, &kp.erev);
}

// Stores set k of the window but for its name and its numbers, which wait
// in p until the window is read whole (the name) and until nasapass_finish
// asks for them (the numbers).
void store(nasapass& p, int k, const tleset& set, scratch& s) {
    bool ok1 = tle_sumok(set.l1);
    if (!ok1 || !tle_sumok(set.l2)) note_badsum(s.notes, ok1 ? set.l2.no : set.l1.no);
    line1_sid(set.l1, s.tznsn[k]);
    // A bit says the field was given, whether or not its columns held a number.
    s.dataflg[k] |= LINE1_BITS | LINE2_BITS;
    p.lines[k][0] = set.l1;
    p.lines[k][1] = set.l2;
    p.due[k] = true;
    p.names[k].no = 0;
    if (set.named) p.names[k] = set.name;
}

// Names the sets of the window just read, now that the sets up to its end
// tell whether the bulletin's sets carry name lines. Where they do, a set
// without one gets the unnamed form; where they do not, a line before a line
// 1 is no name but a line passed over.
void name_window(const nasapass& p, scratch& s) {
    const bool named = p.named > p.unnamed;
    for (int k = 0; k < NSLOTS; k++) {
        if (s.dataflg[k] == 0) continue;
        const tleline& name = p.names[k];
        if (named && name.no > 0) {
            nameline(name, s.tznsn[k], s.dataflg[k]);
        } else {
            std::memcpy(s.tznsn[k].name, "?????", 6);
            if (name.no > 0) note_skipped(s.notes, name.no);
        }
    }
}

// Numbers the next set and, when it falls in the window, stores it and adds
// the lines skipped before it to the notes. Returns true for the first set
// past the window, which p keeps (numbered, with its notes) for the next.
bool place(nasapass& p, scratch& s, const tleset& set, const bnotes& notes) {
    p.entry++;
    long long k = static_cast<long long>(p.entry) - p.off;
    if (k >= NSLOTS) {
        p.ahead = true;
        p.next = set;
        p.next_notes = notes;
        return true;
    }
    (set.named ? p.named : p.unnamed)++;
    if (k < 0) return false;
    note_add(s.notes, notes);
    store(p, static_cast<int>(k), set, s);
    return false;
}

// The lines skipped since the set before, which go with the set just found.
bnotes take_skipped(tlescan& s) {
    bnotes n = s.pending;
    s.pending = bnotes{};
    return n;
}

// The sets of one window of p, from the set it kept on; true when a set
// follows the window.
bool read_sets(nasapass& p, scratch& s) {
    if (p.ahead) {
        p.ahead = false;
        p.entry--;
        if (place(p, s, p.next, p.next_notes)) return true;
    }
    tleset set;
    while (tlescan_next(p.s, set)) {
        if (place(p, s, set, take_skipped(p.s))) return true;
    }
    // The lines after the last set: this call has read them all.
    note_add(s.notes, p.s.pending);
    p.s.pending = bnotes{};
    return false;
}

// One window of p.
int read_window(nasapass& p, scratch& s) {
    std::memset(s.dataflg, 0, sizeof s.dataflg);
    std::memset(p.due, 0, sizeof p.due);
    bool more = read_sets(p, s);
    name_window(p, s);
    if (more) return 1;
    if (p.entry < 0 && p.s.fault && p.s.setline) {
        s.errline = p.s.faultline;
        return p.s.fault;
    }
    return 0;
}

}  // namespace

void nasapass_start(nasapass& p, FILE* chan) {
    tlescan_start(p.s, chan);
    p.off = 0;
    p.entry = -1;
    p.named = 0;
    p.unnamed = 0;
    p.ahead = false;
}

int nasapass_next(nasapass& p, scratch& s) {
    int r = read_window(p, s);
    p.off += NSLOTS;
    return r;
}

void nasapass_finish(nasapass& p, int k, kepfile* kep) {
    if (k < 0 || k >= NSLOTS || !p.due[k]) return;
    set_numbers(p.lines[k][0], p.lines[k][1], kep[k]);
    p.due[k] = false;
}

void nasapass_name(const nasapass& p, int k, char* out, size_t size) {
    if (size == 0) return;
    char text[sizeof tleline::text];
    const char* name = name_text(p.names[k], text);
    putfield(out, static_cast<int>(size - 1), name, size - 1);
}
