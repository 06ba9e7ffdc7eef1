#include "readers/omm/ommpass.h"

#include <cstring>

void ommpass_start(ommpass& p, ommreader* r) {
    p.r = r;
    p.off = 0;
    p.ahead = false;
}

int ommpass_next(ommpass& p, scratch& s) {
    std::memset(s.dataflg, 0, sizeof s.dataflg);
    int k = 0;
    if (p.ahead) {
        p.ahead = false;
        omm_fill(p.next, s.tznsn[0], s.tznkep[0], s.dataflg[0]);
        p.at[k++] = p.next_at;
    }
    int r;
    while ((r = omm_next(p.r, p.next, p.next_at)) == OMM_GOT) {
        if (k == NSLOTS) {
            p.ahead = true;
            break;
        }
        omm_fill(p.next, s.tznsn[k], s.tznkep[k], s.dataflg[k]);
        p.at[k++] = p.next_at;
    }
    p.off += NSLOTS;
    if (r < 0) return r;
    return p.ahead ? 1 : 0;
}
