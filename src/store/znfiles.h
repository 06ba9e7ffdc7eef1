#pragma once
#include <cstdio>

#include "store/records.h"

// Block readers of the two files: one transfer of all 100 records. They
// return the number of whole records read. (The save writes the file form
// below through its own steps.)
unsigned rd_znsf(FILE* chan, sat_name* sn);
unsigned rd_znkf(FILE* chan, kepfile* kfl);

// The file form of a whole table: 100 records, 3600 and 17800 bytes.
constexpr size_t SN_FILESIZE = NSLOTS * SN_RECSIZE;
constexpr size_t KEP_FILESIZE = NSLOTS * KEP_RECSIZE;
void znsf_bytes(const sat_name* sn, uint8_t out[SN_FILESIZE]);
void znkf_bytes(const kepfile* kfl, uint8_t out[KEP_FILESIZE]);
