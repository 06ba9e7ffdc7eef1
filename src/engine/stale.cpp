#include "engine/stale.h"

#include <cstdio>
#include <cstring>

#include "engine/listfmt.h"
#include "engine/slotkeys.h"

namespace {

// A placeholder record, whichever slot it was made for: RELOAD puts
// placeholder k into slot lo + k.
bool placeholder_name(const char (&name)[16]) {
    int n = -1;
    char rest = 0;
    return std::strlen(name) == 5 && std::sscanf(name, "Sat%2d%c", &n, &rest) == 1 && n >= 0;
}

}  // namespace

int stale_slots(const sat_name* sn, const kepfile* k, int lo, int hi, int days, int* slots) {
    int n = 0;
    for (int i = lo; i <= hi; i++) {
        sat_name name = sn[i];
        strip_name(name.name);
        if (pairable(name, i) && !placeholder_name(name.name) && kep_age(k[i].etime) > days) slots[n++] = i;
    }
    return n;
}
