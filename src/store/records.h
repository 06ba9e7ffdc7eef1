#pragma once
#include <cstddef>
#include <cstdint>

// One slot of the tracking program's satellite name file. The file form is
// 36 bytes: name at 0 (16), sid at 16 (20).
struct sat_name {
    char name[16];
    char sid[20];
};

// One slot of the Kep file. The file form is 178 bytes, little-endian, packed;
// see the offsets below. The struct itself is not written as it stands.
struct kepfile {
    double etime;
    double inc;
    double raan;
    double ecc;
    double ap;
    double ma;
    double mm;
    double decay;
    double blat;
    double blon;
    int32_t erev;
    char mode[25];
    uint8_t unused1[15];
    char freq[50];
    int16_t stype;
    int16_t mtype;
};

constexpr int NSLOTS = 100;
constexpr size_t SN_RECSIZE = 36;
constexpr size_t KEP_RECSIZE = 178;

// File offsets of the Kep record's fields.
enum : size_t {
    KO_ETIME = 0,
    KO_INC = 8,
    KO_RAAN = 16,
    KO_ECC = 24,
    KO_AP = 32,
    KO_MA = 40,
    KO_MM = 48,
    KO_DECAY = 56,
    KO_BLAT = 64,
    KO_BLON = 72,
    KO_EREV = 80,
    KO_MODE = 84,
    KO_UNUSED1 = 109,
    KO_FREQ = 124,
    KO_STYPE = 174,
    KO_MTYPE = 176,
};

void encode_sat_name(const sat_name& sn, uint8_t out[SN_RECSIZE]);
void decode_sat_name(const uint8_t in[SN_RECSIZE], sat_name& sn);
void encode_kepfile(const kepfile& k, uint8_t out[KEP_RECSIZE]);
void decode_kepfile(const uint8_t in[KEP_RECSIZE], kepfile& k);

// Whether two slots hold the same bytes in the files' form (padding of the
// structs in memory aside).
bool same_slot(const sat_name& a, const kepfile& ka, const sat_name& b, const kepfile& kb);
