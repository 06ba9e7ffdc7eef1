#pragma once
// Writers of the two files' form to an open stream, one block of all 100
// records, for tests that make a pair on disk. Each returns the number of
// whole records written.
#include <cstdio>

#include "store/znfiles.h"

inline unsigned wr_znsf(FILE* chan, const sat_name* sn) {
    uint8_t block[SN_FILESIZE];
    znsf_bytes(sn, block);
    return static_cast<unsigned>(std::fwrite(block, 1, sizeof block, chan) / SN_RECSIZE);
}

inline unsigned wr_znkf(FILE* chan, const kepfile* kfl) {
    uint8_t block[KEP_FILESIZE];
    znkf_bytes(kfl, block);
    return static_cast<unsigned>(std::fwrite(block, 1, sizeof block, chan) / KEP_RECSIZE);
}
