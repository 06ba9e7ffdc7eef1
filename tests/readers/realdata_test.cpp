// The real bulletins: the same satellites in the three-line, two-line and
// AMSAT formats read to the same elements.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "readers/rd_list.h"
#include "readers/rd_nasa.h"
#include "readers/scratch.h"
#include "store/slots.h"
#include "support/harness.h"
#include "support/kep_near.h"
#include "support/scratch_window.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

using Window = ReadWindow;

// Each test reads whole sample files through read() and then compares the windows slot by slot, so
// the samples must list the same satellites in the same order.
class RealData : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        rs.igflag = 0;
    }
    // Reads one window of a sample file as UPDATE does: rewind, placeholders, read.
    static ::testing::AssertionResult read(const char* file, bool nasa, int off, Window& w) {
        // A missing sample comes back as a failure with its path, so the caller's ASSERT_TRUE
        // stops the test before it looks at a window that was never filled.
        std::string path = std::string(ORBMEND_DATA_DIR) + "/" + file;
        FILE* f = std::fopen(path.c_str(), "r");
        if (!f) return ::testing::AssertionFailure() << "no sample bulletin at " << path;
        std::rewind(f);
        // Both bounds are included: slots 0 to 99 are reset, so a slot for which the file has no
        // set does not keep data of an earlier read.
        clrzn(w.sn, w.kp, 0, 99);
        // `off` is the number of the set that goes to slot 0: with 100, slot 0 takes the 101st set
        // of the file.
        w.result = read_window_into(nasa ? rd_nasa : rd_list, f, off, rs, w.sn, w.kp, w.mask);
        std::fclose(f);
        return ::testing::AssertionSuccess();
    }
};

// The whole mask must match, so a slot with some of its fields missing is counted neither under
// 0x07FF nor under 0.
int count(const Window& w, uint16_t mask) {
    int n = 0;
    for (uint16_t m : w.mask) n += m == mask;
    return n;
}

TEST_F(RealData, ThreeLineSetsGiveTwoWindows) {
    static Window w0, w1;
    ASSERT_TRUE(read("sample-150.tle", true, 0, w0));
    ASSERT_TRUE(read("sample-150.tle", true, 100, w1));
    // A result of 1 says that more sets follow the window: 150 sets fill 100 slots and leave 50
    // for the second read, which returns 0.
    EXPECT_EQ(w0.result, 1);
    EXPECT_EQ(w1.result, 0);
    EXPECT_EQ(count(w0, 0x07FF), 100);
    EXPECT_EQ(count(w1, 0x07FF), 50);
    EXPECT_EQ(count(w1, 0), 50);
    EXPECT_STREQ(w0.sn[0].name, "FLOCK 2P-1");
    EXPECT_STREQ(w0.sn[0].sid, "41617 Ele Set 999");
}

// What the AMSAT bulletin prints of the NASA sets' numbers; its decay has
// three significant digits.
constexpr KepNear AMSAT_DIGITS = {.etime = 0,
                                  .angle = 5e-5,
                                  .ecc = 5e-8,
                                  .mm = 5e-9,
                                  .decay = 1e-12,
                                  .decay_part = 5e-3,
                                  .keyword_fields = false,
                                  .blat_blon = 0};

TEST_F(RealData, TheFormatsAgree) {
    static Window three, two, amsat;
    ASSERT_TRUE(read("sample-150.tle", true, 0, three));
    ASSERT_TRUE(read("sample-2line-20.tle", true, 0, two));
    ASSERT_TRUE(read("sample-amsat-30.txt", false, 0, amsat));
    EXPECT_EQ(two.result, 0);
    EXPECT_EQ(amsat.result, 0);
    // Two-line sets carry no name, so the lowest bit is missing from the mask: 0x07FE instead of
    // 0x07FF.
    EXPECT_EQ(count(two, 0x07FE), 20);
    EXPECT_EQ(count(amsat, 0x07FF), 30);
    for (int k = 0; k < 30; k++) {
        SCOPED_TRACE(k);
        const kepfile& n = three.kp[k];
        EXPECT_STREQ(three.sn[k].name, amsat.sn[k].name);
        EXPECT_STREQ(three.sn[k].sid, amsat.sn[k].sid);
        // strtol stops at the first blank, so "41617 Ele Set 999" compares as 41617.
        EXPECT_EQ(std::strtol(three.sn[k].sid, nullptr, 10), std::strtol(amsat.sn[k].sid, nullptr, 10));
        expect_kep_near(amsat.kp[k], n, AMSAT_DIGITS);
        // The two-line sample ends after 20 sets.
        if (k < 20) {
            const kepfile& t = two.kp[k];
            EXPECT_STREQ(two.sn[k].name, "?????");
            EXPECT_STREQ(three.sn[k].sid, two.sn[k].sid);
            // Both come from the same digits, so the fields before blat must agree to the byte,
            // with no tolerance.
            EXPECT_EQ(std::memcmp(&n, &t, offsetof(kepfile, blat)), 0);
            EXPECT_EQ(n.erev, t.erev);
        }
    }
}

}  // namespace
