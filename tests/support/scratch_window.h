#pragma once
// The scratch tables as one bulletin window left them, in file form, so that
// two ways of reading a bulletin window by window can be compared byte for
// byte. Header only: the fuzz targets use it too.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "readers/scratch.h"
#include "store/records.h"

struct ScratchWindow {
    uint8_t sn[NSLOTS][SN_RECSIZE];
    uint8_t kp[NSLOTS][KEP_RECSIZE];
    uint16_t mask[NSLOTS];
};

inline void take_scratch(const scratch& s, ScratchWindow& w) {
    for (int i = 0; i < NSLOTS; i++) {
        encode_sat_name(s.tznsn[i], w.sn[i]);
        encode_kepfile(s.tznkep[i], w.kp[i]);
    }
    std::memcpy(w.mask, s.dataflg, sizeof w.mask);
}

// Each window is read over what the one before left in the scratch tables
// (bytes after a text's terminator carry over), so every way of reading
// starts from the same tables.
inline void fresh_scratch(scratch& s) {
    std::memset(s.tznsn, 'x', sizeof s.tznsn);
    std::memset(s.tznkep, 0x5a, sizeof s.tznkep);
}

// One window as a test keeps it: the tables, the masks and what the reader returned.
struct ReadWindow {
    sat_name sn[NSLOTS];
    kepfile kp[NSLOTS];
    uint16_t mask[NSLOTS];
    int result;
};

// A window read with `reader` (rd_nasa or rd_list) through s into the tables
// sn and kp as they stand (the reader writes over what they hold) and, when
// given, the masks. Returns what the reader returns.
inline int read_window_into(int (*reader)(FILE*, scratch&, int), FILE* chan, int off, scratch& s, sat_name* sn,
                            kepfile* kp, uint16_t* mask = nullptr) {
    std::memcpy(s.tznsn, sn, sizeof s.tznsn);
    std::memcpy(s.tznkep, kp, sizeof s.tznkep);
    int r = reader(chan, s, off);
    std::memcpy(sn, s.tznsn, sizeof s.tznsn);
    std::memcpy(kp, s.tznkep, sizeof s.tznkep);
    if (mask) std::memcpy(mask, s.dataflg, sizeof s.dataflg);
    return r;
}
