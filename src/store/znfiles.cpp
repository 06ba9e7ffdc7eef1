/*
 * Converts whole tables to and from their fixed-size file form, with one record codec call for
 * each slot and a stack buffer for reads.
 */
#include "store/znfiles.h"

unsigned rd_znsf(FILE* chan, sat_name* sn) {
    uint8_t block[SN_FILESIZE];
    // The division drops a trailing partial record: 100 bytes give 2 records of 36, and slots from
    // n on keep what they held.
    size_t n = std::fread(block, 1, sizeof block, chan) / SN_RECSIZE;
    for (size_t i = 0; i < n; i++) decode_sat_name(block + i * SN_RECSIZE, sn[i]);
    return static_cast<unsigned>(n);
}

unsigned rd_znkf(FILE* chan, kepfile* kfl) {
    uint8_t block[KEP_FILESIZE];
    size_t n = std::fread(block, 1, sizeof block, chan) / KEP_RECSIZE;
    for (size_t i = 0; i < n; i++) decode_kepfile(block + i * KEP_RECSIZE, kfl[i]);
    return static_cast<unsigned>(n);
}

void znsf_bytes(const sat_name* sn, uint8_t out[SN_FILESIZE]) {
    for (int i = 0; i < NSLOTS; i++) encode_sat_name(sn[i], out + i * SN_RECSIZE);
}

void znkf_bytes(const kepfile* kfl, uint8_t out[KEP_FILESIZE]) {
    for (int i = 0; i < NSLOTS; i++) encode_kepfile(kfl[i], out + i * KEP_RECSIZE);
}
