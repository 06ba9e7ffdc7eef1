#include "readers/omm/ommpass.h"

#include <cstring>

#include "readers/omm/ommrec.h"
#include "readers/omm/ommvalue.h"
#include "store/slots.h"

void ommpass_start(ommpass& p, ommreader* r, bool defer) {
    p.r = r;
    p.off = 0;
    p.defer = defer;
    p.ahead = false;
}

int ommpass_next(ommpass& p, scratch& s) {
    std::memset(s.dataflg, 0, sizeof s.dataflg);
    int k = 0;
    if (p.ahead) {
        p.ahead = false;
        omm_copy(p.recs[0], p.next);
        p.at[0] = p.next_at;
        omm_fill(p.recs[0], s.tznsn[0], s.tznkep[0], s.dataflg[0]);
        k = 1;
    }
    // The first window is read whole: it may seed the slots as it stands.
    omm_defer(p.r, p.defer && p.off > 0);
    int r;
    for (;;) {
        ommrec& rec = k < NSLOTS ? p.recs[k] : p.next;
        ommwhere& at = k < NSLOTS ? p.at[k] : p.next_at;
        r = omm_next(p.r, rec, at);
        if (r != OMM_GOT) break;
        if (k == NSLOTS) {
            p.ahead = true;
            break;
        }
        omm_fill(rec, s.tznsn[k], s.tznkep[k], s.dataflg[k]);
        k++;
    }
    p.off += NSLOTS;
    if (r < 0) return r;
    return p.ahead ? 1 : 0;
}

bool ommpass_finish(ommpass& p, int k, scratch& s) {
    ommrec& rec = p.recs[k];
    // An entry the window does not hold, or one read whole, has nothing left.
    if (s.dataflg[k] == 0 || !rec.unread) return true;
    int key;
    if (omm_read_numbers(rec, &key) == OMMW_OK) {
        omm_fill(rec, s.tznsn[k], s.tznkep[k], s.dataflg[k]);
        return true;
    }
    clrzn(s.tznsn, s.tznkep, k, k);
    s.dataflg[k] = 0;
    note_skipped(s.notes, static_cast<int>(p.at[k].line));
    return false;
}
