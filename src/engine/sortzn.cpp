/*
 * Sorts a range of the name and Kep tables through a local copy, and marks the names that the
 * merge could pair. sortzn strips the names in place, and markzn relies on that when it compares
 * them. Both return 0 when slot_range refuses the range.
 */
#include "engine/sortzn.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/slotkeys.h"
#include "engine/sortkeys.h"
#include "platform/attrs.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

struct slot {
    sat_name sn;
    kepfile kep;
};

}  // namespace

int sortzn(sat_name* sn, kepfile* kep, int smin, int smax, int field, int rflag) {
    int lo, hi;
    if (!slot_range(smin, smax, &lo, &hi)) return 0;
    int n = hi - lo + 1;
    slot s[NSLOTS];
    for (int k = 0; k < n; k++) {
        strip_name(sn[lo + k].name);
        s[k] = slot{sn[lo + k], kep[lo + k]};
    }
    int (*cmp)(const sat_name*, const sat_name*) = field == SORT_ID ? idcmp : nmcmp;
    std::stable_sort(s, s + n, [cmp](const slot& a, const slot& b) { return cmp(&a.sn, &b.sn) < 0; });
    // Ties turn round too: equal keys from slots 3 and 5 come out with 5 first.
    if (rflag) std::reverse(s, s + n);
    for (int k = 0; k < n; k++) {
        sn[lo + k] = s[k].sn;
        kep[lo + k] = s[k].kep;
    }
    return n;
}

int markzn(const sat_name* sn, int smin, int smax) {
    int lo, hi;
    if (!slot_range(smin, smax, &lo, &hi)) return 0;
    int marked = 0;
    for (int i = lo; i <= hi; i++) {
        update[i] = ATTR_NORMAL;
        if (!pairable(sn[i], i)) continue;
        long id;
        if (!sid_number(sn[i].sid, &id)) id = -1;
        bool shared = false;
        // Slot j need not be pairable: a name beginning with "." still makes slot i a conflict if
        // its number matches.
        for (int j = lo; j <= hi && !shared; j++) {
            long other;
            if (j == i) continue;
            // An id of 0 or less matches no number, so only the name counts then.
            shared = nmcmp(&sn[i], &sn[j]) == 0 || (id > 0 && sid_number(sn[j].sid, &other) && other == id);
        }
        update[i] = shared ? ATTR_CONFLICT : ATTR_BRIGHT;
        marked++;
    }
    return marked;
}
