/*
 * Converts slots to and from their packed little-endian file records. Numbers pass through the put
 * and get helpers, which place each byte by shifting, so neither the host's byte order nor struct
 * padding affects the file. Text fields are copied at full width, with no search for a terminator.
 * Encoding and decoding must mirror each other field by field, and same_slot relies on the encoded
 * form.
 */
#include "store/records.h"

#include <cstring>

namespace {

void put_u64(uint8_t* p, uint64_t v) {
    // Lowest byte first: 0x0102 is stored as 02 01 and six zero bytes.
    for (int i = 0; i < 8; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t get_u64(const uint8_t* p) {
    uint64_t v = 0;
    // The cast widens the byte before the shift; shifting a 32-bit int by 32 or more would be
    // undefined.
    for (int i = 0; i < 8; i++) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

void put_double(uint8_t* p, double d) {
    uint64_t v;
    // Copies the bit pattern; a cast would convert the number and lose its fraction.
    std::memcpy(&v, &d, sizeof v);
    put_u64(p, v);
}

double get_double(const uint8_t* p) {
    uint64_t v = get_u64(p);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

void put_i32(uint8_t* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t get_i32(const uint8_t* p) {
    uint32_t u = 0;
    for (int i = 0; i < 4; i++) u |= static_cast<uint32_t>(p[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

void put_i16(uint8_t* p, int16_t v) {
    uint16_t u = static_cast<uint16_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
}

// Bytes FF FF join to 0xFFFF, which the outer cast turns into -1.
int16_t get_i16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }

}  // namespace

void encode_sat_name(const sat_name& sn, uint8_t out[SN_RECSIZE]) {
    std::memcpy(out, sn.name, sizeof sn.name);
    std::memcpy(out + 16, sn.sid, sizeof sn.sid);
}

void decode_sat_name(const uint8_t in[SN_RECSIZE], sat_name& sn) {
    std::memcpy(sn.name, in, sizeof sn.name);
    std::memcpy(sn.sid, in + 16, sizeof sn.sid);
}

void encode_kepfile(const kepfile& k, uint8_t out[KEP_RECSIZE]) {
    put_double(out + KO_ETIME, k.etime);
    put_double(out + KO_INC, k.inc);
    put_double(out + KO_RAAN, k.raan);
    put_double(out + KO_ECC, k.ecc);
    put_double(out + KO_AP, k.ap);
    put_double(out + KO_MA, k.ma);
    put_double(out + KO_MM, k.mm);
    put_double(out + KO_DECAY, k.decay);
    put_double(out + KO_BLAT, k.blat);
    put_double(out + KO_BLON, k.blon);
    put_i32(out + KO_EREV, k.erev);
    std::memcpy(out + KO_MODE, k.mode, sizeof k.mode);
    // Carried along so that rewriting a record keeps these 15 bytes as they were read.
    std::memcpy(out + KO_UNUSED1, k.unused1, sizeof k.unused1);
    std::memcpy(out + KO_FREQ, k.freq, sizeof k.freq);
    put_i16(out + KO_STYPE, k.stype);
    put_i16(out + KO_MTYPE, k.mtype);
}

void decode_kepfile(const uint8_t in[KEP_RECSIZE], kepfile& k) {
    k.etime = get_double(in + KO_ETIME);
    k.inc = get_double(in + KO_INC);
    k.raan = get_double(in + KO_RAAN);
    k.ecc = get_double(in + KO_ECC);
    k.ap = get_double(in + KO_AP);
    k.ma = get_double(in + KO_MA);
    k.mm = get_double(in + KO_MM);
    k.decay = get_double(in + KO_DECAY);
    k.blat = get_double(in + KO_BLAT);
    k.blon = get_double(in + KO_BLON);
    k.erev = get_i32(in + KO_EREV);
    std::memcpy(k.mode, in + KO_MODE, sizeof k.mode);
    std::memcpy(k.unused1, in + KO_UNUSED1, sizeof k.unused1);
    std::memcpy(k.freq, in + KO_FREQ, sizeof k.freq);
    k.stype = get_i16(in + KO_STYPE);
    k.mtype = get_i16(in + KO_MTYPE);
}

bool same_slot(const sat_name& a, const kepfile& ka, const sat_name& b, const kepfile& kb) {
    uint8_t ea[KEP_RECSIZE], eb[KEP_RECSIZE];
    encode_kepfile(ka, ea);
    encode_kepfile(kb, eb);
    // sat_name holds only char arrays and has no padding, so it is compared directly. Bytes after
    // a terminator count too, and 0.0 differs from -0.0.
    return std::memcmp(&a, &b, sizeof a) == 0 && std::memcmp(ea, eb, sizeof ea) == 0;
}
