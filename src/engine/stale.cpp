/*
 * Collects the slots holding over-age sets, testing a stripped copy of each name so the table
 * keeps its bytes.
 */
#include "engine/stale.h"

#include "engine/listfmt.h"
#include "engine/slotkeys.h"

int stale_slots(const sat_name* sn, const kepfile* k, int lo, int hi, int days, int* slots) {
    int n = 0;
    for (int i = lo; i <= hi; i++) {
        sat_name name = sn[i];
        strip_name(name.name);
        const double age = kep_age(k[i].etime);
        const bool dated = age <= STALE_DAYS_MAX;
        // pairable lets another slot's placeholder through, hence the second test.
        if (pairable(name, i) && !placeholder_name(name.name) && dated && age > days) slots[n++] = i;
    }
    return n;
}
