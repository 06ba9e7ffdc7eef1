/*
 * Fixes the byte layout of the name and Kep records and checks the code that moves them between
 * disk and memory, then the code that resets and copies ranges of slots. Records are filled with
 * distinct values and patterns, so that a swapped field, a skipped byte or a slot outside the
 * range shows up. The file tests start from a reset state in a temporary directory, while the slot
 * tests set up the global tables themselves before each call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "readers/scratch.h"
#include "store/records.h"
#include "store/slots.h"
#include "store/tables.h"
#include "store/znfiles.h"
#include "store/znwrite.h"
#include "support/harness.h"
#include "support/zn_streams.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

// Starts from the last byte, so p[0] ends up lowest. The result does not depend on the byte order
// of the machine running the test.
uint64_t le64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--) v = (v << 8) | p[i];
    return v;
}

// Compares doubles by their stored bits, so the check is exact and needs no tolerance.
uint64_t bits(double d) {
    uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    return v;
}

kepfile distinct_kep() {
    kepfile k;
    // Zeroes the padding as well as the fields, since whole records are later compared with
    // memcmp.
    std::memset(&k, 0, sizeof k);
    k.etime = 1.5;
    k.inc = 2.25;
    k.raan = 3.125;
    k.ecc = 0.0625;
    k.ap = 5.5;
    k.ma = 6.75;
    k.mm = 7.875;
    k.decay = -8.5e-6;
    k.blat = 9.0;
    k.blon = 10.5;
    k.erev = -123456789;
    // Filled before the text is copied in, so the bytes after the terminator hold 'M' and it can
    // be seen that the whole field is stored, not just the string.
    std::memset(k.mode, 'M', sizeof k.mode);
    std::strcpy(k.mode, "mode text");
    for (int i = 0; i < 15; i++) k.unused1[i] = static_cast<uint8_t>(0xA0 + i);
    std::memset(k.freq, 'F', sizeof k.freq);
    std::strcpy(k.freq, "145.800");
    k.stype = -2;
    k.mtype = 0x1234;
    return k;
}

TEST(Records, KepFieldsEncodeAtTheirOffsets) {
    kepfile k = distinct_kep();
    uint8_t out[KEP_RECSIZE];
    // A byte that the encoder skips keeps 0xEE. The checks below cover all 178 bytes, so it would
    // be noticed.
    std::memset(out, 0xEE, sizeof out);
    encode_kepfile(k, out);
    const struct {
        size_t off;
        double v;
    } doubles[] = {{0, 1.5},   {8, 2.25},   {16, 3.125},   {24, 0.0625}, {32, 5.5},
                   {40, 6.75}, {48, 7.875}, {56, -8.5e-6}, {64, 9.0},    {72, 10.5}};
    for (auto& d : doubles) EXPECT_EQ(le64(out + d.off), bits(d.v)) << "offset " << d.off;
    // erev: 32-bit little-endian two's complement
    uint32_t erev = static_cast<uint32_t>(-123456789);
    EXPECT_EQ(out[80], erev & 0xFF);
    EXPECT_EQ(out[81], (erev >> 8) & 0xFF);
    EXPECT_EQ(out[82], (erev >> 16) & 0xFF);
    EXPECT_EQ(out[83], erev >> 24);
    EXPECT_EQ(0, std::memcmp(out + 84, k.mode, 25));
    EXPECT_EQ(out[84 + 9], 0);     // terminator of "mode text"
    EXPECT_EQ(out[84 + 10], 'M');  // bytes after the terminator travel too
    for (int i = 0; i < 15; i++) EXPECT_EQ(out[109 + i], 0xA0 + i);
    EXPECT_EQ(0, std::memcmp(out + 124, k.freq, 50));
    // -2 as a 16-bit value is 0xFFFE, low byte first.
    EXPECT_EQ(out[174], 0xFE);
    EXPECT_EQ(out[175], 0xFF);
    EXPECT_EQ(out[176], 0x34);
    EXPECT_EQ(out[177], 0x12);

    kepfile back;
    decode_kepfile(out, back);
    uint8_t again[KEP_RECSIZE];
    encode_kepfile(back, again);
    // Compares the encoded bytes and not the two structs, because back was never cleared and its
    // padding may hold anything.
    EXPECT_EQ(0, std::memcmp(out, again, KEP_RECSIZE));
    EXPECT_EQ(back.erev, -123456789);
    EXPECT_EQ(back.stype, -2);
}

TEST(Records, NameFieldsEncodeAtTheirOffsets) {
    sat_name sn;
    std::memset(&sn, 'x', sizeof sn);
    std::strcpy(sn.name, "AO-10");
    std::strcpy(sn.sid, "14129 Ele Set 123");
    uint8_t out[SN_RECSIZE];
    encode_sat_name(sn, out);
    // 16 bytes of name and 20 of id make the 36-byte record; the x bytes after each terminator
    // must be stored too.
    EXPECT_EQ(0, std::memcmp(out, "AO-10\0xxxxxxxxxx", 16));
    EXPECT_EQ(0, std::memcmp(out + 16, "14129 Ele Set 123\0xx", 20));
}

class ZnFiles : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        // These are globals that outlive a test, so whatever the last one left is thrown away.
        rs = scratch{};
    }
    TempDir dir;
};

TEST_F(ZnFiles, ReadersTakeOnlyWholeRecords) {
    std::string rec;
    for (int i = 0; i < 100; i++) {
        char r[36] = {};
        // The name starts at byte 0 and the id at byte 16; the rest of the record stays zero.
        std::snprintf(r, sizeof r, "N%02d", i);
        std::snprintf(r + 16, 20, "%05d", 40000 + i);
        rec.append(r, 36);
    }
    const struct {
        size_t size;
        // A record counts only when all its 36 bytes are there: 3599 bytes give 99, and the one
        // byte beyond 3600 is ignored.
        unsigned expect;
    } cases[] = {{3599, 99}, {3600, 100}, {3601, 100}, {0, 0}, {35, 0}};
    for (auto& c : cases) {
        std::string data = rec.substr(0, std::min<size_t>(c.size, 3600));
        if (c.size > 3600) data += "!";
        write_file("stnmfile", data);
        std::memset(znsn, 0, sizeof znsn);
        FILE* f = std::fopen("stnmfile", "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(rd_znsf(f, znsn), c.expect) << c.size;
        std::fclose(f);
        if (c.expect == 100) {
            EXPECT_STREQ(znsn[99].name, "N99");
            EXPECT_STREQ(znsn[99].sid, "40099");
        }
    }
    write_file("kepfile", std::string(17799, '\0'));
    FILE* f = std::fopen("kepfile", "rb");
    EXPECT_EQ(rd_znkf(f, znkep), 99u);
    std::fclose(f);
}

TEST_F(ZnFiles, WriteThenReadGivesTheSameBytes) {
    for (int i = 0; i < 100; i++) {
        // A different byte for neighbouring slots, 0x40 up to 0x71. The terminators set next leave
        // it standing behind the texts, where it must survive the trip to disk.
        std::memset(&znsn[i], 0x40 + i % 50, sizeof znsn[i]);
        znsn[i].name[5] = '\0';
        znsn[i].sid[3] = '\0';
        znkep[i] = distinct_kep();
        znkep[i].erev = i * 1000;
    }
    sat_name sn2[NSLOTS];
    kepfile kep2[NSLOTS];
    // Kept aside because the tables are wiped before they are read back.
    std::memcpy(sn2, znsn, sizeof sn2);
    std::memcpy(kep2, znkep, sizeof kep2);
    // Marks both tables as changed, so that zn_due finds both files due and zn_writeback writes
    // them.
    sf.chflag = kf.chflag = 1;
    znreport r = zn_due(false);
    ASSERT_EQ(zn_writeback(r, false), 0);
    std::string s1 = read_file("stnmfile"), k1 = read_file("kepfile");
    ASSERT_EQ(s1.size(), 3600u);
    ASSERT_EQ(k1.size(), 17800u);
    // Slot 3 starts at byte 534 and this field lies 109 further on, at 643. Its bytes must reach
    // the file although the field is called unused.
    EXPECT_EQ(k1.substr(178 * 3 + 109, 15),
              std::string("\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE"));

    // Without this the comparison below would pass even if nothing were read. Zero also matches
    // the padding that distinct_kep leaves.
    std::memset(znsn, 0, sizeof znsn);
    std::memset(znkep, 0, sizeof znkep);
    FILE* f = std::fopen("stnmfile", "rb");
    EXPECT_EQ(rd_znsf(f, znsn), 100u);
    std::fclose(f);
    f = std::fopen("kepfile", "rb");
    EXPECT_EQ(rd_znkf(f, znkep), 100u);
    std::fclose(f);
    EXPECT_EQ(0, std::memcmp(znsn, sn2, sizeof sn2));
    EXPECT_EQ(0, std::memcmp(znkep, kep2, sizeof kep2));
    // The stream writers give the same bytes as the save.
    f = std::fopen("stnmfile2", "wb");
    EXPECT_EQ(wr_znsf(f, znsn), 100u);
    std::fclose(f);
    f = std::fopen("kepfile2", "wb");
    EXPECT_EQ(wr_znkf(f, znkep), 100u);
    std::fclose(f);
    EXPECT_EQ(read_file("stnmfile2"), s1);
    EXPECT_EQ(read_file("kepfile2"), k1);
}

TEST(Slots, ClrznClampsAndCounts) {
    const struct {
        bool names;
        // Names and elements are counted separately, so 100 slots give 200, or 100 when no names
        // are passed. The range is cut to the table: 95 to 150 covers 5 slots and gives 10, -5 to
        // 2 covers 3 and gives 6. First 1 with last 0 stands for no slot at all.
        int st, end, expect, first, last;
    } cases[] = {
        {true, 0, 99, 200, 0, 99}, {false, 0, 99, 100, 0, 99}, {true, 95, 150, 10, 95, 99},
        {true, 120, 130, 0, 1, 0}, {true, -5, 2, 6, 0, 2},     {true, 7, 7, 2, 7, 7},
    };
    for (auto& c : cases) {
        std::memset(znsn, 0, sizeof znsn);
        std::memset(znkep, 0, sizeof znkep);
        EXPECT_EQ(clrzn(c.names ? znsn : nullptr, znkep, c.st, c.end), c.expect) << c.st << "-" << c.end;
        for (int i = 0; i < NSLOTS; i++) {
            bool in = i >= c.first && i <= c.last;
            EXPECT_EQ(znkep[i].erev, in ? 33000 : 0) << i;
            EXPECT_EQ(znsn[i].name[0], in && c.names ? 'S' : 0) << i;
        }
    }
}

TEST(Slots, ClrznPlaceholderValues) {
    // A pattern that is no placeholder value, so a field that is not set, or a byte that should be
    // left alone, can be told apart.
    std::memset(znsn, 0x55, sizeof znsn);
    std::memset(znkep, 0x55, sizeof znkep);
    clrzn(znsn, znkep, 0, 99);
    EXPECT_STREQ(znsn[7].name, "Sat07");
    EXPECT_STREQ(znsn[7].sid, "IDSAT07");
    EXPECT_STREQ(znsn[99].name, "Sat99");
    const kepfile& k = znkep[7];
    EXPECT_EQ(k.etime, 11323.0);
    EXPECT_EQ(k.inc, 102.0);
    EXPECT_EQ(k.raan, 180.0);
    EXPECT_EQ(k.ecc, 0.00033);
    EXPECT_EQ(k.ap, 270.0);
    EXPECT_EQ(k.ma, 0.0);
    EXPECT_EQ(k.mm, 12.0);
    EXPECT_EQ(k.decay, 0.000001);
    EXPECT_EQ(k.blat, 0.0);
    EXPECT_EQ(k.blon, 180.0);
    EXPECT_EQ(k.erev, 33000);
    EXPECT_EQ(k.stype, 1);
    EXPECT_EQ(k.mtype, 1);
    EXPECT_STREQ(k.mode, "");
    EXPECT_STREQ(k.freq, "");
    // unused1 and the bytes after the texts' terminators are left as they were
    EXPECT_EQ(k.unused1[0], 0x55);
    EXPECT_EQ(k.mode[1], 0x55);
    EXPECT_EQ(k.freq[1], 0x55);
    // "Sat07" with its terminator takes bytes 0 to 5, so byte 6 is the first one left alone.
    EXPECT_EQ(znsn[7].name[6], 0x55);
    // Every slot's name and id fields, byte for byte, as the formatted texts leave them.
    for (int i = 0; i < NSLOTS; i++) {
        sat_name want;
        std::memset(&want, 0x55, sizeof want);
        // Writes the text and one terminator and leaves the pattern behind them, which is just
        // what clrzn is expected to do.
        std::snprintf(want.name, sizeof want.name, "Sat%02d", i);
        std::snprintf(want.sid, sizeof want.sid, "IDSAT%02d", i);
        EXPECT_EQ(std::memcmp(&want, &znsn[i], sizeof want), 0) << i;
    }
}

TEST(Slots, ZncpyCopiesWholeRecordsWithinBounds) {
    const struct {
        // The count is limited by both tables: from source slot 98 only 2 records are left, and
        // target 95 has room for 5. A range that ends before it starts copies nothing.
        int tst, tend, fst, expect;
    } cases[] = {{10, 20, 0, 11}, {95, 150, 0, 5}, {0, 99, 98, 2}, {-3, 1, 0, 2}, {120, 150, 0, 0}, {5, 4, 0, 0}};
    for (auto& c : cases) {
        for (int i = 0; i < NSLOTS; i++) {
            // Values from 0x10 to 0x73 name the source slot and are never 0, so a copied record
            // differs from a cleared one.
            std::memset(&rs.tznsn[i], 0x10 + i, sizeof(sat_name));
            std::memset(&rs.tznkep[i], 0x10 + i, sizeof(kepfile));
        }
        std::memset(znsn, 0, sizeof znsn);
        std::memset(znkep, 0, sizeof znkep);
        EXPECT_EQ(zncpy(znsn, znkep, c.tst, c.tend, rs.tznsn, rs.tznkep, c.fst), c.expect);
        // A negative start moves up to 0 but the source does not move with it: for -3 to 1, source
        // slot 0 goes to target slot 0.
        int t0 = c.tst < 0 ? 0 : c.tst;
        for (int i = 0; i < NSLOTS; i++) {
            bool in = i >= t0 && i < t0 + c.expect;
            // For target 10 and source 0, slot 12 receives source slot 2 and so holds 0x12.
            int want = in ? 0x10 + c.fst + (i - t0) : 0;
            // The last byte of the id, so that a copy which stopped at the end of a string or
            // short of the full record would fail.
            EXPECT_EQ(static_cast<uint8_t>(znsn[i].sid[19]), want) << i;
            EXPECT_EQ(znkep[i].unused1[14], want) << i;
        }
    }
}

}  // namespace
