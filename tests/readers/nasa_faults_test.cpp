// Faults of real NASA bulletins around their sets: comment lines, sets whose
// columns were collapsed or shifted, name lines that some sets lack. The
// fixtures are cut from the real sample; each slot must hold exactly what
// the sample's own set gives, or nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "readers/bnotes.h"
#include "readers/rd_nasa.h"
#include "readers/real_lines.h"
#include "readers/scratch.h"
#include "readers/textfile.h"
#include "store/slots.h"
#include "support/harness.h"
#include "support/scratch_window.h"
#include "support/slotdata.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

using Window = ReadWindow;

void read(const std::string& text, int off, Window& w) {
    TextFile f(text);
    rs.notes = bnotes{};
    std::memset(&w, 0, sizeof w);
    clrzn(w.sn, w.kp, 0, NSLOTS - 1);
    w.result = read_window_into(rd_nasa, f.chan(), off, rs, w.sn, w.kp, w.mask);
}

std::string fixture(const char* name) { return read_file(std::string(ORBMEND_FIXTURES) + "/" + name); }

int filled(const Window& w) {
    int n = 0;
    for (uint16_t m : w.mask) n += m != 0;
    return n;
}

// Slot a of `got` holds the elements and id of slot b of `want`, with the name `name`.
::testing::AssertionResult holds_slot(const Window& got, int a, const Window& want, int b, const std::string& name) {
    if (std::string(got.sn[a].name) != name) return ::testing::AssertionFailure() << "name " << got.sn[a].name;
    if (std::strcmp(got.sn[a].sid, want.sn[b].sid) != 0) return ::testing::AssertionFailure() << "id " << got.sn[a].sid;
    if (kep_bytes(got.kp[a]) != kep_bytes(want.kp[b])) return ::testing::AssertionFailure() << "elements";
    uint16_t mask = name == "?????" ? 0x07FE : 0x07FF;
    if (got.mask[a] != mask) return ::testing::AssertionFailure() << "mask " << got.mask[a];
    return ::testing::AssertionSuccess();
}

class NasaFaults : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        three = sample_lines("sample-150.tle");
        ASSERT_EQ(three.size(), 450u);
        read(joined(three), 0, clean[0]);
        read(joined(three), 100, clean[1]);
        for (int set = 0; set < 150; set++) names.push_back(clean[set / NSLOTS].sn[set % NSLOTS].name);
    }
    // Slot k of w holds set `set` of the sample, named `name`.
    ::testing::AssertionResult holds(int k, int set, const std::string& name) const {
        return holds_slot(w, k, clean[set / NSLOTS], set % NSLOTS, name);
    }
    std::vector<std::string> three, names;
    Window w, clean[2];
};

TEST_F(NasaFaults, CommentsAreNeverNames) {
    const struct {
        const char* file;
        std::vector<int> sets;  // the sample's sets, in the fixture's order
        bool named;
        int comments, first;
    } cases[] = {
        {"nasa-comments.tle", {0, 1, 2, 3}, true, 3, 1},
        // A verification file: a comment before each set, which carries no name.
        {"nasa-comments-2line.tle", {0, 1, 2}, false, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string text = fixture(c.file);
        ASSERT_FALSE(text.empty());
        read(text, 0, w);
        EXPECT_EQ(w.result, 0);
        ASSERT_EQ(filled(w), static_cast<int>(c.sets.size()));
        for (size_t k = 0; k < c.sets.size(); k++) {
            int set = c.sets[k];
            EXPECT_TRUE(holds(static_cast<int>(k), set, c.named ? names[set] : "?????")) << k;
        }
        EXPECT_EQ(rs.notes.skipped, c.comments);
        EXPECT_EQ(rs.notes.firstskip, c.first);
        EXPECT_EQ(rs.notes.badsums, 0);
    }
}

TEST_F(NasaFaults, ACollapsedSetIsSkippedAndTheOthersRead) {
    read(fixture("nasa-collapsed.tle"), 0, w);
    EXPECT_EQ(w.result, 0);
    ASSERT_EQ(filled(w), 2);
    EXPECT_TRUE(holds(0, 0, names[0]));
    EXPECT_TRUE(holds(1, 1, names[1]));
    // The prose line before it, and its two lines.
    EXPECT_EQ(rs.notes.skipped, 3);
    EXPECT_EQ(rs.notes.firstskip, 4);
}

// Every blank and every decimal point that the layout puts in a column,
// moved: the set of the damaged line is broken, and the sets around it stay
// in step.
TEST_F(NasaFaults, EveryColumnOfTheLayoutCounts) {
    const struct {
        int line;  // 1 or 2
        std::vector<int> columns;
        char c;
    } cases[] = {
        {1, {2, 9, 18, 33, 44, 53, 62, 64}, '0'},
        {1, {24}, '5'},
        {2, {2, 8, 17, 26, 34, 43, 52}, '0'},
        {2, {12, 21, 38, 47, 55}, '5'},
    };
    for (const auto& c : cases) {
        for (int col : c.columns) {
            SCOPED_TRACE("line " + std::to_string(c.line) + ", column " + std::to_string(col));
            std::vector<std::string> lines(three.begin(), three.begin() + 9);
            std::string& l = lines[3 + c.line];
            ASSERT_NE(l[col - 1], c.c);
            l[col - 1] = c.c;
            read(joined(lines), 0, w);
            ASSERT_EQ(filled(w), 2);
            EXPECT_TRUE(holds(0, 0, names[0]));
            EXPECT_TRUE(holds(1, 2, names[2]));
            EXPECT_EQ(rs.notes.skipped, 3);
            EXPECT_EQ(rs.notes.firstskip, 4);
        }
    }
    // Alone in the bulletin, the broken set is refused at its line.
    for (int line : {1, 2}) {
        std::vector<std::string> lines(three.begin() + 3, three.begin() + 6);
        lines[line][line == 1 ? 23 : 54] = '5';
        read(joined(lines), 0, w);
        EXPECT_EQ(w.result, line == 1 ? -1 : -2);
        EXPECT_EQ(rs.errline, line + 1);
    }
}

TEST_F(NasaFaults, NameLinesAreDecidedFromAllTheSets) {
    // The second set has lost its name: only it goes without one.
    read(fixture("nasa-name-missing.tle"), 0, w);
    ASSERT_EQ(filled(w), 4);
    EXPECT_TRUE(holds(0, 0, names[0]));
    EXPECT_TRUE(holds(1, 1, "?????"));
    EXPECT_TRUE(holds(2, 2, names[2]));
    EXPECT_TRUE(holds(3, 3, names[3]));
    EXPECT_EQ(rs.notes.skipped, 0);

    // In a two-line bulletin a stray line after the first set names nothing.
    std::vector<std::string> two = sample_lines("sample-2line-20.tle");
    two.insert(two.begin() + 2, "-- part 2 --");
    read(joined(two), 0, w);
    ASSERT_EQ(filled(w), 20);
    for (int k = 0; k < 20; k++) EXPECT_TRUE(holds(k, k, "?????")) << k;
    EXPECT_EQ(rs.notes.skipped, 1);
    EXPECT_EQ(rs.notes.firstskip, 3);
}

// The sets up to the end of each window decide: 100 two-line sets and then
// 200 three-line ones name the third window's sets only, where the named
// sets have come to outnumber the others.
TEST_F(NasaFaults, EachWindowCountsTheSetsUpToItsEnd) {
    std::vector<std::string> lines;
    for (int k = 0; k < 100; k++) lines.insert(lines.end(), {three[3 * (k % 150) + 1], three[3 * (k % 150) + 2]});
    for (int k = 0; k < 200; k++)
        lines.insert(lines.end(), three.begin() + 3 * (k % 150), three.begin() + 3 * (k % 150) + 3);
    const std::string text = joined(lines);
    for (int off : {0, 100, 200}) {
        SCOPED_TRACE(off);
        read(text, off, w);
        ASSERT_EQ(filled(w), 100);
        bool named = off == 200;
        for (int k = 0; k < NSLOTS; k++) {
            int set = off == 0 ? k : (off - 100 + k) % 150;
            ASSERT_TRUE(holds(k, set, named ? names[set] : "?????")) << k;
        }
        EXPECT_EQ(rs.notes.skipped, named ? 0 : (off == 0 ? 0 : 100));
    }
}

}  // namespace
