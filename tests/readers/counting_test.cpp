// A well-formed NASA bulletin reads exactly as the counting reader read it:
// the same results, window contents and masks, on every real sample.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "readers/counting_nasa.h"
#include "readers/rd_nasa.h"
#include "readers/real_lines.h"
#include "readers/scratch.h"
#include "readers/textfile.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/harness.h"
#include "support/scratch_window.h"
#include "support/slotdata.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

using Window = ReadWindow;

void start(Window& w) {
    std::memset(&w, 0, sizeof w);
    clrzn(w.sn, w.kp, 0, NSLOTS - 1);
}

void expect_same(const std::string& text, int off, bool contents = true) {
    SCOPED_TRACE(testing::Message() << "window at " << off);
    static Window now, before;
    TextFile f(text);
    start(now);
    now.result = read_window_into(rd_nasa, f.chan(), off, rs, now.sn, now.kp, now.mask);
    start(before);
    before.result = counting::rd_nasa(f.chan(), before.sn, before.kp, before.mask, off);
    EXPECT_EQ(now.result, before.result);
    if (!contents) return;
    for (int k = 0; k < NSLOTS; k++) {
        ASSERT_EQ(now.mask[k], before.mask[k]) << k;
        ASSERT_EQ(sn_bytes(now.sn[k]), sn_bytes(before.sn[k])) << k;
        ASSERT_EQ(kep_bytes(now.kp[k]), kep_bytes(before.kp[k])) << k;
    }
}

class Counting : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
    }
};

TEST_F(Counting, RealSamples) {
    for (const char* file : {"sample-150.tle", "sample-2line-20.tle"}) {
        SCOPED_TRACE(file);
        std::string text = read_file(data_path(file));
        ASSERT_FALSE(text.empty());
        for (int off : {0, 100, 200}) expect_same(text, off);
        // The same sets many times over, as a large bulletin.
        std::string big;
        for (int i = 0; i < 7; i++) big += text;
        for (int off : {0, 100, 300, 900, 1000, 1100}) expect_same(big, off);
        // With carriage returns, as a bulletin saved on another system.
        std::string crlf = joined(sample_lines(file), "\r\n");
        for (int off : {0, 100}) expect_same(crlf, off);
    }
}

TEST_F(Counting, TheKeywordSampleHoldsNoSetToRefuse) {
    // Not a NASA bulletin, and not one line 1 or line 2 in it: where the
    // counting reader refused its second line, this one finds no element
    // set, as in an empty bulletin.
    static Window now;
    TextFile f(read_file(data_path("sample-amsat-30.txt")));
    start(now);
    rs.errline = 0;
    EXPECT_EQ(read_window_into(rd_nasa, f.chan(), 0, rs, now.sn, now.kp, now.mask), 0);
    EXPECT_EQ(rs.errline, 0);
    for (int k = 0; k < NSLOTS; k++) EXPECT_EQ(now.mask[k], 0) << k;
}

TEST_F(Counting, MadeUpSets) {
    for (bool named : {true, false}) {
        SCOPED_TRACE(named);
        for (int n : {0, 1, 2, 99, 100, 101, 250}) {
            SCOPED_TRACE(n);
            for (int off : {0, 100, 200}) expect_same(nasa_sets(n, named), off);
        }
    }
}

}  // namespace
