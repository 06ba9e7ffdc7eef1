// Downloads cut short: a line 1 or line 2 that ends before its last field is
// a broken set wherever it stands, and at the end of the file it tells that
// the download stopped inside a set.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "readers/bulletinend.h"
#include "readers/rd_nasa.h"
#include "readers/real_lines.h"
#include "readers/scratch.h"
#include "readers/textfile.h"
#include "store/slots.h"
#include "support/harness.h"
#include "support/scratch_window.h"
#include "support/slotdata.h"

namespace {

scratch rs;

struct Window : ReadWindow {
    bnotes notes;
};

void read(const std::string& text, Window& w) {
    TextFile f(text);
    rs.notes = bnotes{};
    std::memset(&w, 0, sizeof w);
    clrzn(w.sn, w.kp, 0, NSLOTS - 1);
    w.result = read_window_into(rd_nasa, f.chan(), 0, rs, w.sn, w.kp, w.mask);
    w.notes = rs.notes;
}

bool same_entry(const Window& x, int a, const Window& y, int b) {
    return x.mask[a] == y.mask[b] && sn_bytes(x.sn[a]) == sn_bytes(y.sn[b]) && kep_bytes(x.kp[a]) == kep_bytes(y.kp[b]);
}

int filled(const Window& w) {
    int n = 0;
    for (uint16_t m : w.mask) n += m != 0;
    return n;
}

bool nasa_cut(const std::string& text) {
    TextFile f(text);
    int why = 0;
    const bool cut = nasa_ends_inside(f.chan(), &why);
    EXPECT_EQ(why, 0);
    return cut;
}

bool text_cut(const std::string& text) {
    TextFile f(text);
    int why = 0;
    const bool cut = text_ends_inside(f.chan(), &why);
    EXPECT_EQ(why, 0);
    return cut;
}

class CutDownload : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        three = sample_lines("sample-150.tle");
        ASSERT_EQ(three.size(), 450u);
        for (const std::string& l : three) ASSERT_LE(l.size(), 69u);
    }
    std::vector<std::string> sets(size_t first, size_t n) const {
        return std::vector<std::string>(three.begin() + 3 * first, three.begin() + 3 * (first + n));
    }
    std::vector<std::string> three;
    Window w, whole, without;
};

// Set 1 of three with its line 1 or line 2 keeping only its first `kept`
// columns: below 68 the set is broken and passed over, the sets around it
// read as if it were not there; at 68 (no checksum) it reads as a whole line.
TEST_F(CutDownload, ALineCutInTheMiddleIsABrokenSet) {
    read(joined(sets(0, 3)), whole);
    std::vector<std::string> around = sets(0, 1);
    for (const std::string& l : sets(2, 1)) around.push_back(l);
    read(joined(around), without);
    ASSERT_EQ(filled(whole), 3);
    for (int line : {1, 2}) {
        for (size_t kept = 0; kept <= 68; kept++) {
            SCOPED_TRACE("line " + std::to_string(line) + " cut to " + std::to_string(kept) + " columns");
            std::vector<std::string> lines = sets(0, 3);
            lines[3 + line] = lines[3 + line].substr(0, kept);
            read(joined(lines), w);
            EXPECT_EQ(w.result, 0);
            EXPECT_EQ(w.notes.badsums, 0);
            if (kept < 68) {
                ASSERT_EQ(filled(w), 2);
                EXPECT_TRUE(same_entry(w, 0, without, 0));
                EXPECT_TRUE(same_entry(w, 1, without, 1));
                EXPECT_GE(w.notes.skipped, kept == 0 ? 2 : 3);
            } else {
                ASSERT_EQ(filled(w), 3);
                for (int k = 0; k < 3; k++) EXPECT_TRUE(same_entry(w, k, whole, k)) << k;
                EXPECT_EQ(w.notes.skipped, 0);
            }
        }
    }
}

// The same cut in the last set, with and without a line end after it: the
// bulletin ends inside a set, but for a line 2 that has its fields, and a
// line 1 cut before its first column, which leaves the name as a footer.
TEST_F(CutDownload, ALineCutAtTheEndEndsInsideASet) {
    for (int line : {1, 2}) {
        for (size_t kept = 0; kept <= 69; kept++) {
            for (const char* end : {"", "\n"}) {
                SCOPED_TRACE("line " + std::to_string(line) + " cut to " + std::to_string(kept) + " columns" +
                             (*end ? " and a line end" : ""));
                std::vector<std::string> lines = sets(0, 3);
                lines[6 + line] = lines[6 + line].substr(0, kept);
                if (line == 1) lines.pop_back();
                const bool cut = line == 1 ? kept > 0 : kept < 68;
                EXPECT_EQ(nasa_cut(joined(lines, "\n").substr(0, joined(lines).size() - 1) + end), cut);
            }
        }
    }
}

TEST_F(CutDownload, WholeLastSetsAndFootersAreNoCut) {
    const std::string text = joined(sets(0, 3));
    EXPECT_FALSE(nasa_cut(text));
    EXPECT_FALSE(nasa_cut(text.substr(0, text.size() - 1)));
    EXPECT_FALSE(nasa_cut(text + "\n\n   \n"));
    EXPECT_FALSE(nasa_cut(text + "End of bulletin\n"));
    EXPECT_FALSE(nasa_cut(text + "/EX"));
    EXPECT_FALSE(nasa_cut(text + "# 3 sets\n"));
    EXPECT_FALSE(nasa_cut(""));
    // Two-line sets, the last one's lines with carriage returns.
    EXPECT_FALSE(nasa_cut(three[1] + "\r\n" + three[2] + "\r\n"));
    EXPECT_TRUE(nasa_cut(three[1] + "\r\n" + three[2].substr(0, 60) + "\r\n"));
    // A name and a line 1 with nothing after them, blank lines aside.
    EXPECT_TRUE(nasa_cut(text + three[3] + "\n" + three[4] + "\n\n"));
    // Only the end of a long bulletin is read.
    std::string many;
    for (int k = 0; k < 20; k++) many += joined(sets(0, 150));
    EXPECT_FALSE(nasa_cut(many));
    EXPECT_TRUE(nasa_cut(many + three[3] + "\n" + three[4].substr(0, 40)));
}

// A TEXT/AMSAT bulletin whose last line lacks its line end: cut inside a
// keyword line of its last block, or whole.
TEST_F(CutDownload, TextBulletinCutInsideAKeywordLine) {
    std::string text = read_file(data_path("sample-amsat-30.txt"));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    EXPECT_FALSE(text_cut(text));
    EXPECT_FALSE(text_cut(text + "\n"));
    EXPECT_FALSE(text_cut(text + "\n\nEnd of bulletin"));
    const size_t block = text.rfind("Satellite:");
    ASSERT_NE(block, std::string::npos);
    const size_t checksum = text.rfind("Checksum:");
    const size_t value = text.find_first_not_of(' ', checksum + 9);
    int cuts = 0;
    for (size_t at = block + 10; at < text.size(); at++) {
        // A line cut at its start leaves the line before whole; the value of
        // the last line may be cut anywhere.
        if (text[at - 1] == '\n' || at > value) continue;
        SCOPED_TRACE(text.substr(block, at - block));
        EXPECT_TRUE(text_cut(text.substr(0, at)));
        cuts++;
    }
    EXPECT_GT(cuts, 200);
}

}  // namespace
