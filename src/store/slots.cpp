#include "store/slots.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

int clrzn(sat_name* snptr, kepfile* kptr, int st, int end) {
    if (end >= NSLOTS) end = NSLOTS - 1;
    if (st < 0) st = 0;
    int count = 0;
    if (snptr) {
        for (int i = st; i <= end; i++) {
            std::snprintf(snptr[i].name, sizeof snptr[i].name, "Sat%02d", i);
            std::snprintf(snptr[i].sid, sizeof snptr[i].sid, "IDSAT%02d", i);
            count++;
        }
    }
    if (kptr) {
        for (int i = st; i <= end; i++) {
            kepfile& k = kptr[i];
            k.mode[0] = '\0';
            k.freq[0] = '\0';
            k.etime = 11323.0;
            k.inc = 102.0;
            k.raan = 180.0;
            k.ecc = 0.00033;
            k.ap = 270.0;
            k.ma = 0.0;
            k.mm = 12.0;
            k.decay = 0.000001;
            k.blat = 0.0;
            k.blon = 180.0;
            k.erev = 33000;
            k.stype = 1;
            k.mtype = 1;
            count++;
        }
    }
    return count;
}

int zncpy(sat_name* tsn, kepfile* tk, int tst, int tend, const sat_name* fsn, const kepfile* fk, int fst) {
    int i = tst < 0 ? 0 : tst;
    int j = fst;
    int count = 0;
    // A negative source start would read before the table; such a copy has no source.
    if (j < 0) return 0;
    while (i <= tend && i < NSLOTS && j < NSLOTS) {
        std::memcpy(&tsn[i], &fsn[j], sizeof(sat_name));
        std::memcpy(&tk[i], &fk[j], sizeof(kepfile));
        i++;
        j++;
        count++;
    }
    return count;
}

int slot_range(int a, int b, int* lo, int* hi) {
    *lo = std::max(std::min(a, b), 0);
    *hi = std::min(std::max(a, b), NSLOTS - 1);
    return *lo <= *hi;
}
