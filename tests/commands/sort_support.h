#pragma once
// Slot contents for the SORT tests: every record distinct, so that after a
// sort each slot's name, id and elements can be traced to the slot they came from.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/records.h"

// Elements derived from seed in every field, unused1 and the bytes after the
// texts' terminators included.
inline kepfile sort_kep(int seed) {
    kepfile k;
    std::memset(&k, 0, sizeof k);
    double b = seed * 100.0;
    k.etime = b + 1;
    k.inc = b + 2;
    k.raan = b + 3;
    k.ecc = b + 4;
    k.ap = b + 5;
    k.ma = b + 6;
    k.mm = b + 7;
    k.decay = b + 8;
    k.blat = b + 9;
    k.blon = b + 10;
    k.erev = seed * 1000 + 11;
    std::memset(k.mode, 'm', sizeof k.mode - 1);
    std::snprintf(k.mode, sizeof k.mode, "mode%d", seed);
    for (int n = 0; n < 15; n++) k.unused1[n] = static_cast<uint8_t>(seed + n);
    std::memset(k.freq, 'f', sizeof k.freq - 1);
    std::snprintf(k.freq, sizeof k.freq, "freq%d", seed);
    k.stype = static_cast<int16_t>(seed + 12);
    k.mtype = static_cast<int16_t>(seed + 13);
    return k;
}

// Name and sid copied without a terminator when they fill their fields.
inline void sort_slot(sat_name* sn, kepfile* k, int i, const std::string& name, const std::string& sid, int seed) {
    std::memset(&sn[i], 0, sizeof sn[i]);
    std::memcpy(sn[i].name, name.data(), std::min(name.size(), sizeof sn[i].name));
    std::memcpy(sn[i].sid, sid.data(), std::min(sid.size(), sizeof sn[i].sid));
    k[i] = sort_kep(seed);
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

inline std::string sn_name(const sat_name& s) { return std::string(s.name, strnlen(s.name, sizeof s.name)); }
inline std::string sn_sid(const sat_name& s) { return std::string(s.sid, strnlen(s.sid, sizeof s.sid)); }

// The file form of the records, so that whole records compare byte for byte.
inline std::string kep_bytes(const kepfile& k) {
    uint8_t b[KEP_RECSIZE];
    encode_kepfile(k, b);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}
inline std::string sn_bytes(const sat_name& s) {
    uint8_t b[SN_RECSIZE];
    encode_sat_name(s, b);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}
