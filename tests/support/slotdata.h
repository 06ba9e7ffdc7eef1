#pragma once
// Test helpers for slot tables: recognisable contents, writing them as the
// tracking program's files, reading those files back, and checks for
// placeholder and file contents.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/records.h"
#include "store/znfiles.h"
#include "support/harness.h"
#include "support/zn_streams.h"

// Where slot i's cell begins in the grid of rows 1-20 (column, row from 1).
inline int slot_col(int i) { return (i % 5) * 16 + 1; }
inline int slot_row(int i) { return i / 5 + 1; }

// Slot i gets name "<tag><i>", id "<40000 + i>", erev 1000 + i, inc i + 0.5.
inline void fill_distinct(sat_name* sn, kepfile* k, const char* tag) {
    for (int i = 0; i < NSLOTS; i++) {
        std::memset(&sn[i], 0, sizeof sn[i]);
        std::memset(&k[i], 0, sizeof k[i]);
        std::snprintf(sn[i].name, sizeof sn[i].name, "%s%02d", tag, i);
        std::snprintf(sn[i].sid, sizeof sn[i].sid, "%d", 40000 + i);
        k[i].erev = 1000 + i;
        k[i].inc = i + 0.5;
        k[i].etime = 20000.25;
        std::snprintf(k[i].mode, sizeof k[i].mode, "%s", "mode B");
        std::snprintf(k[i].freq, sizeof k[i].freq, "%s", "145.825");
        k[i].stype = 3;
        k[i].mtype = 4;
    }
}

inline void write_names(const char* path, const sat_name* sn) {
    FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(wr_znsf(f, sn), 100u);
    std::fclose(f);
}

inline void write_keps(const char* path, const kepfile* k) {
    FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(wr_znkf(f, k), 100u);
    std::fclose(f);
}

// A name file or a Kep file read back through the program's readers: the
// number of records read, 0 when the file cannot be opened.
inline unsigned read_names(const char* path, sat_name* sn) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    unsigned n = rd_znsf(f, sn);
    std::fclose(f);
    return n;
}

inline unsigned read_keps(const char* path, kepfile* k) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    unsigned n = rd_znkf(f, k);
    std::fclose(f);
    return n;
}

inline ::testing::AssertionResult name_is_placeholder(const sat_name& sn, int i) {
    char name[16], sid[20];
    std::snprintf(name, sizeof name, "Sat%02d", i);
    std::snprintf(sid, sizeof sid, "IDSAT%02d", i);
    if (std::strncmp(sn.name, name, sizeof sn.name) || std::strncmp(sn.sid, sid, sizeof sn.sid))
        return ::testing::AssertionFailure() << "slot " << i << " name " << std::string(sn.name, strnlen(sn.name, 16));
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult kep_is_placeholder(const kepfile& k, int i) {
    bool ok = k.etime == 11323.0 && k.inc == 102.0 && k.raan == 180.0 && k.ecc == 0.00033 && k.ap == 270.0 &&
              k.ma == 0.0 && k.mm == 12.0 && k.decay == 0.000001 && k.blat == 0.0 && k.blon == 180.0 &&
              k.erev == 33000 && k.mode[0] == '\0' && k.freq[0] == '\0' && k.stype == 1 && k.mtype == 1;
    if (!ok)
        return ::testing::AssertionFailure()
               << "slot " << i << " elements are not the placeholder (erev " << k.erev << ")";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult name_is(const sat_name& sn, const char* tag, int i) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d", tag, i);
    if (std::strncmp(sn.name, name, sizeof sn.name) || std::atoi(sn.sid) != 40000 + i)
        return ::testing::AssertionFailure()
               << "slot " << i << " name " << std::string(sn.name, strnlen(sn.name, 16)) << ", expected " << name;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult kep_is_distinct(const kepfile& k, int i) {
    if (k.erev != 1000 + i || k.inc != i + 0.5 || k.etime != 20000.25 || std::strcmp(k.mode, "mode B") != 0)
        return ::testing::AssertionFailure() << "slot " << i << " elements: erev " << k.erev;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult all_placeholders(const sat_name* sn, const kepfile* k) {
    for (int i = 0; i < NSLOTS; i++) {
        ::testing::AssertionResult r = name_is_placeholder(sn[i], i);
        if (r) r = kep_is_placeholder(k[i], i);
        if (!r) return r;
    }
    return ::testing::AssertionSuccess();
}

// Elements derived from seed in every field, unused1 and the bytes after the
// texts' terminators included, so that each field's origin can be told.
inline kepfile seeded_kep(int seed) {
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

// Name and id as the fields hold them, up to a terminator or the field's end.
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
// A whole table in file form: what its file must hold.
inline std::string names_bytes(const sat_name* sn) {
    std::string out;
    for (int i = 0; i < NSLOTS; i++) out += sn_bytes(sn[i]);
    return out;
}
inline std::string keps_bytes(const kepfile* k) {
    std::string out;
    for (int i = 0; i < NSLOTS; i++) out += kep_bytes(k[i]);
    return out;
}

// A pair of Zenora files as written: 100 records in each, or a fatal failure.
inline void read_zn_files(const std::string& names_path, const std::string& keps_path, std::string& names,
                          std::string& keps) {
    names = read_file(names_path);
    keps = read_file(keps_path);
    ASSERT_EQ(names.size(), NSLOTS * SN_RECSIZE) << names_path;
    ASSERT_EQ(keps.size(), NSLOTS * KEP_RECSIZE) << keps_path;
}

// The same pair decoded record by record.
inline void decode_zn_files(const std::string& names_path, const std::string& keps_path, sat_name* sn, kepfile* k) {
    std::string names, keps;
    ASSERT_NO_FATAL_FAILURE(read_zn_files(names_path, keps_path, names, keps));
    for (int i = 0; i < NSLOTS; i++) {
        decode_sat_name(reinterpret_cast<const uint8_t*>(names.data()) + i * SN_RECSIZE, sn[i]);
        decode_kepfile(reinterpret_cast<const uint8_t*>(keps.data()) + i * KEP_RECSIZE, k[i]);
    }
}
