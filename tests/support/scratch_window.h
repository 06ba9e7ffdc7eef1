#pragma once
// The scratch tables as one bulletin window left them, in file form, so that
// two ways of reading a bulletin window by window can be compared byte for
// byte. Header only: the fuzz targets use it too.
#include <cstdint>
#include <cstring>

#include "store/records.h"
#include "store/tables.h"

struct ScratchWindow {
    uint8_t sn[NSLOTS][SN_RECSIZE];
    uint8_t kp[NSLOTS][KEP_RECSIZE];
    uint16_t mask[NSLOTS];
};

inline void take_scratch(ScratchWindow& w) {
    for (int i = 0; i < NSLOTS; i++) {
        encode_sat_name(tznsn[i], w.sn[i]);
        encode_kepfile(tznkep[i], w.kp[i]);
    }
    std::memcpy(w.mask, dataflg, sizeof w.mask);
}

// Each window is read over what the one before left in the scratch tables
// (bytes after a text's terminator carry over), so every way of reading
// starts from the same tables.
inline void fresh_scratch() {
    std::memset(tznsn, 'x', sizeof tznsn);
    std::memset(tznkep, 0x5a, sizeof tznkep);
}
