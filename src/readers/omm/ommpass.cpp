#include "readers/omm/ommpass.h"

#include <cstring>

#include "readers/omm/ommrec.h"
#include "readers/omm/ommvalue.h"
#include "store/fieldbits.h"
#include "store/slots.h"

namespace {

// A record whose fields are unread but might be refused when read.
void refuse(ommpass& p, scratch& s, int k) {
    clrzn(s.tznsn, s.tznkep, k, k);
    s.dataflg[k] = 0;
    note_skipped(s.notes, static_cast<int>(p.at[k].line));
}

// Entry k of the window from a record, as ommpass_filter says: the name
// and the sid read for an entry that may meet a slot, its numbers left.
void take_record(ommpass& p, ommrec& rec, scratch& s, int k) {
    const pairfilter& f = p.filter;
    if (rec.unread && f.may_pair && (rec.given & OMM_NORAD) && !f.may_pair(f.ctx, rec.norad)) {
        s.dataflg[k] = static_cast<uint16_t>(omm_mask(rec) & ~(DF_NAME | DF_SID));
        return;
    }
    for (int key : {OMMK_NAME, OMMK_ELSET}) {
        if ((rec.unread & (1u << key)) && omm_read_field(rec, key) != OMMW_OK) {
            refuse(p, s, k);
            return;
        }
    }
    omm_fill(rec, s.tznsn[k], s.tznkep[k], s.dataflg[k]);
}

}  // namespace

void ommpass_start(ommpass& p, ommreader* r, bool defer) {
    p.r = r;
    p.off = 0;
    p.defer = defer;
    p.filter = pairfilter{nullptr, nullptr};
    p.ahead = false;
}

void ommpass_filter(ommpass& p, const pairfilter& filter) { p.filter = filter; }

int ommpass_next(ommpass& p, scratch& s) {
    std::memset(s.dataflg, 0, sizeof s.dataflg);
    int k = 0;
    if (p.ahead) {
        p.ahead = false;
        omm_copy(p.recs[0], p.next);
        p.at[0] = p.next_at;
        take_record(p, p.recs[0], s, 0);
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
        take_record(p, rec, s, k);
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
    refuse(p, s, k);
    return false;
}
