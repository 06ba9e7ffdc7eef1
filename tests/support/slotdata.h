#pragma once
// Test helpers for slot tables: recognisable contents, writing them as the
// tracking program's files, and checks for placeholder and file contents.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "store/records.h"
#include "store/znfiles.h"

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
