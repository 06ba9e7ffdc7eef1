#pragma once
// Slot contents for the SORT tests: every record distinct, so that after a
// sort each slot's name, id and elements can be traced to the slot they came from.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/records.h"
#include "support/slotdata.h"

// Name and sid copied without a terminator when they fill their fields.
inline void sort_slot(sat_name* sn, kepfile* k, int i, const std::string& name, const std::string& sid, int seed) {
    std::memset(&sn[i], 0, sizeof sn[i]);
    std::memcpy(sn[i].name, name.data(), std::min(name.size(), sizeof sn[i].name));
    std::memcpy(sn[i].sid, sid.data(), std::min(sid.size(), sizeof sn[i].sid));
    k[i] = seeded_kep(seed);
}

// Slots 0..99 named "FILLER%02d" followed by two blanks, ids 50000 + i, elements of seed 500 + i.
inline void sort_fill(sat_name* sn, kepfile* k) {
    for (int i = 0; i < NSLOTS; i++) {
        char name[17], sid[20];
        std::snprintf(name, sizeof name, "FILLER%02d  ", i);
        std::snprintf(sid, sizeof sid, "%d", 50000 + i);
        sort_slot(sn, k, i, name, sid, 500 + i);
    }
}
