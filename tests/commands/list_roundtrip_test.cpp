// A listing written by LIST read back with the TEXT/AMSAT reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "commands/commands.h"
#include "readers/rd_list.h"
#include "readers/rd_nasa.h"
#include "readers/scratch.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/harness.h"
#include "support/kep_near.h"
#include "support/script_console.h"

namespace {

// What the commands of these tests leave for the next.
session ss;
scratch& rs = ss.work;

sat_name want_sn[NSLOTS];
kepfile want_kep[NSLOTS];

// The precision a listing prints each field with: half its last digit.
constexpr KepNear PRINTED = {.etime = 0.5e-8,
                             .angle = 0.5e-4,
                             .ecc = 0.5e-7,
                             .mm = 0.5e-8,
                             .decay = 0,
                             .decay_part = 0.5e-6,
                             .keyword_fields = true,
                             .blat_blon = 0.5e-6};

class ListRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        rs.igflag = 0;
        clock_set_fixed(1516492800);  // 2018-01-21 00:00 UTC, the sample's week
        std::string path = std::string(ORBMEND_DATA_DIR) + "/sample-150.tle";
        FILE* f = std::fopen(path.c_str(), "r");
        ASSERT_NE(f, nullptr) << path;
        clrzn(rs.tznsn, rs.tznkep, 0, 99);
        int rc = rd_nasa(f, rs, 0);
        std::fclose(f);
        ASSERT_EQ(rc, 1);
        ASSERT_EQ(zncpy(znsn, znkep, 0, 99, rs.tznsn, rs.tznkep, 0), 100);
        // Give the fields a NASA set lacks values of their own, so they travel too.
        for (int i = 0; i < NSLOTS; i++) {
            znkep[i].blat = -12.5 + i;
            znkep[i].blon = 0.125 * i;
            std::snprintf(znkep[i].mode, sizeof znkep[i].mode, "Mode %c", 'A' + i % 26);
            std::snprintf(znkep[i].freq, sizeof znkep[i].freq, "%d.%03d MHz", 145 + i % 3, i);
            znkep[i].stype = static_cast<int16_t>(i - 50);
            znkep[i].mtype = static_cast<int16_t>(i % 7);
        }
        std::memcpy(want_sn, znsn, sizeof znsn);
        std::memcpy(want_kep, znkep, sizeof znkep);
        // Memory is the newer copy: LIST lists these tables as they are.
        sf.chflag = kf.chflag = 1;
    }

    static void list_range(const char* range) {
        ScriptConsole con;
        con.type("\b\b\b\b").type(range).type("\rk");
        dolist(ss);
        ASSERT_TRUE(con.keys.empty());
    }

    // Reads the list file back into fresh scratch tables.
    static int read_back() {
        FILE* f = std::fopen("kepdata.dmp", "r");
        if (!f) return -1;
        clrzn(rs.tznsn, rs.tznkep, 0, 99);
        int rc = rd_list(f, rs, 0);
        std::fclose(f);
        return rc;
    }

    // Slot `got` of the scratch tables holds slot `from` of the listed tables, to the printed precision.
    static void expect_slot(int got, int from) {
        SCOPED_TRACE(testing::Message() << "scratch " << got << " from slot " << from);
        const sat_name& gs = rs.tznsn[got];
        EXPECT_EQ(rs.dataflg[got], 0xFFFF);
        EXPECT_STREQ(gs.name, want_sn[from].name);
        EXPECT_STREQ(gs.sid, want_sn[from].sid);
        expect_kep_near(rs.tznkep[got], want_kep[from], PRINTED);
    }
    TempDir dir;
};

TEST_F(ListRoundTrip, EverySlotReturnsToItsNumber) {
    list_range("0-99f");
    ASSERT_EQ(read_back(), 0);
    for (int i = 0; i < NSLOTS; i++) expect_slot(i, i);
    // The sample is real: the slots differ from each other and from placeholders.
    EXPECT_STREQ(rs.tznsn[0].name, "FLOCK 2P-1");
    EXPECT_STREQ(rs.tznsn[0].sid, "41617 Ele Set 999");
    EXPECT_NE(rs.tznkep[0].mm, rs.tznkep[1].mm);
}

TEST_F(ListRoundTrip, WithIgnoredNumbersInFileOrder) {
    list_range("5-14f");
    rs.igflag = 1;
    ASSERT_EQ(read_back(), 0);
    for (int k = 0; k < 10; k++) expect_slot(k, 5 + k);
    for (int k = 10; k < NSLOTS; k++) EXPECT_EQ(rs.dataflg[k], 0) << k;
    rs.igflag = 0;
    ASSERT_EQ(read_back(), 0);
    for (int k = 0; k < NSLOTS; k++) {
        if (k >= 5 && k <= 14) {
            expect_slot(k, k);
        } else {
            EXPECT_EQ(rs.dataflg[k], 0) << k;
        }
    }
}

}  // namespace
