// Bulletins as users download them, made from the real sample sets:
// Alpha-5 numbers, "0 " names, damaged lines, amateur headers, blank lines
// and sets missing a line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "readers/bnotes.h"
#include "readers/catno.h"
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

// One window as the reader leaves it.
struct Window : ReadWindow {
    // A copy, because the next read() into another window usually starts rs.notes afresh, and
    // tests look at these counts after it.
    bnotes notes;
};

// One window; the notes start afresh unless `more` (a later window of the
// same command).
void read(const std::string& text, int off, Window& w, bool more = false) {
    TextFile f(text);
    if (!more) rs.notes = bnotes{};
    // Must come before clrzn(), whose cleared slots it would otherwise overwrite. It also drops
    // the masks of an earlier read into the same window.
    std::memset(&w, 0, sizeof w);
    clrzn(w.sn, w.kp, 0, NSLOTS - 1);
    w.result = read_window_into(rd_nasa, f.chan(), off, rs, w.sn, w.kp, w.mask);
    w.notes = rs.notes;
}

// Slot a of one window holds exactly what slot b of the other holds.
::testing::AssertionResult same_slot(const Window& x, int a, const Window& y, int b) {
    // The mask is compared first, so a field that was filled in one window only is reported as
    // such and not as a difference of value.
    if (x.mask[a] != y.mask[b]) return ::testing::AssertionFailure() << "masks " << x.mask[a] << " " << y.mask[b];
    if (sn_bytes(x.sn[a]) != sn_bytes(y.sn[b]))
        return ::testing::AssertionFailure() << "names " << x.sn[a].name << " / " << y.sn[b].name;
    if (kep_bytes(x.kp[a]) != kep_bytes(y.kp[b])) return ::testing::AssertionFailure() << "elements";
    return ::testing::AssertionSuccess();
}

int filled(const Window& w) {
    int n = 0;
    // A slot counts as filled when at least one bit of its mask is set.
    for (uint16_t m : w.mask) n += m != 0;
    return n;
}

// Loads both samples for each test, which then builds its bulletin by changing, removing or adding
// lines. Most tests read the changed text into w and the untouched sets into clean, and compare
// the two slot by slot.
class BulletinLines : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        three = sample_lines("sample-150.tle");
        two = sample_lines("sample-2line-20.tle");
        // 150 sets of three lines, name first, and below 20 sets of two lines. The line arithmetic
        // of the tests rests on these sizes.
        ASSERT_EQ(three.size(), 450u);
        ASSERT_EQ(two.size(), 40u);
    }
    // Sets first .. first+n-1 of the three-line sample.
    std::vector<std::string> sets(size_t first, size_t n) const {
        return std::vector<std::string>(three.begin() + 3 * first, three.begin() + 3 * (first + n));
    }
    std::vector<std::string> three, two;
    Window w, clean;
};

TEST_F(BulletinLines, Alpha5NumbersKeepTheirTextAndTheirLinesPair) {
    const struct {
        const char* cat;
        long value;
    } cases[] = {{"A0000", 100000}, {"B2345", 112345}, {"Z9999", 339999}, {"J0001", 180001}};
    std::vector<std::string> lines = sets(0, 4);
    for (size_t k = 0; k < 4; k++) {
        // Both lines of a set get the same number, since lines whose numbers differ do not pair.
        lines[3 * k + 1] = renumbered(lines[3 * k + 1], cases[k].cat);
        lines[3 * k + 2] = renumbered(lines[3 * k + 2], cases[k].cat);
    }
    read(joined(lines) + joined(sets(4, 1)), 0, w);
    read(joined(sets(0, 5)), 0, clean);
    EXPECT_EQ(w.result, 0);
    // The renumbered lines must carry checksums that match their new text, or they would be
    // counted here.
    EXPECT_EQ(w.notes.badsums, 0);
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(cases[k].cat);
        // All eleven fields, the name in bit 0 among them.
        EXPECT_EQ(w.mask[k], 0x07FF);
        EXPECT_EQ(std::string(w.sn[k].sid), std::string(cases[k].cat) + " Ele Set 999");
        long id = 0;
        EXPECT_TRUE(catno(w.sn[k].sid, &id));
        EXPECT_EQ(id, cases[k].value);
        EXPECT_STREQ(w.sn[k].name, clean.sn[k].name);
        EXPECT_EQ(kep_bytes(w.kp[k]), kep_bytes(clean.kp[k]));
    }
    // Five-digit numbers are unchanged.
    EXPECT_STREQ(w.sn[4].sid, clean.sn[4].sid);
    EXPECT_TRUE(same_slot(w, 4, clean, 4));
}

TEST_F(BulletinLines, Alpha5LinesOfDifferentNumbersAreNoSet) {
    std::vector<std::string> lines = sets(0, 3);
    lines[4] = renumbered(lines[4], "B2345");
    lines[5] = renumbered(lines[5], "C2345");
    read(joined(lines), 0, w);
    // The refused set takes no slot, so set 2 is expected in slot 1, straight after set 0.
    read(joined(sets(0, 1)) + joined(sets(2, 1)), 0, clean);
    EXPECT_EQ(filled(w), 2);
    EXPECT_TRUE(same_slot(w, 0, clean, 0));
    EXPECT_TRUE(same_slot(w, 1, clean, 1));
    EXPECT_EQ(w.notes.skipped, 3);
    EXPECT_EQ(w.notes.firstskip, 4);
    // Nothing else in the bulletin: the refusal of the earlier reader.
    read(joined({lines[3], lines[4], lines[5]}), 0, w);
    EXPECT_EQ(w.result, -3);
    EXPECT_EQ(rs.errline, 3);
}

// Only a zero followed by a blank is a prefix. It goes before the name is cut to 15 characters, so
// "0 A VERY LONG SATELLITE NAME" keeps "A VERY LONG SAT", and trailing blanks go too.
TEST_F(BulletinLines, ZeroNamesLoseTheirPrefix) {
    const struct {
        const char* line;
        const char* name;
    } cases[] = {
        {"0 ISS (ZARYA)", "ISS (ZARYA)"},
        {"0 FLOCK 2P-1              ", "FLOCK 2P-1"},
        {"0 A VERY LONG SATELLITE NAME", "A VERY LONG SAT"},
        {"0SAT", "0SAT"},
        {"00 X", "00 X"},
        {"0-ISS", "0-ISS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines = sets(0, 2);
        lines[0] = c.line;
        read(joined(lines), 0, w);
        EXPECT_STREQ(w.sn[0].name, c.name);
        EXPECT_EQ(w.mask[0], 0x07FF);
        // The next set keeps its own name, so the odd name line did not put the reader out of
        // step.
        EXPECT_STREQ(w.sn[1].name, "JPSS-1");
        EXPECT_EQ(w.notes.skipped, 0);
    }
}

TEST_F(BulletinLines, DamagedLinesAreReadAndCounted) {
    std::vector<std::string> lines = sets(0, 10);
    lines[3 * 2 + 2] = damaged(lines[3 * 2 + 2], 12);  // set 2: inclination 51.6293 -> 51.7293
    lines[3 * 5 + 1] = damaged(lines[3 * 5 + 1], 22);  // set 5: epoch day
    lines[3 * 7 + 1] = damaged(lines[3 * 7 + 1], 25);  // set 7: both lines, counted once
    lines[3 * 7 + 2] = damaged(lines[3 * 7 + 2], 60);
    read(joined(lines), 0, w);
    read(joined(sets(0, 10)), 0, clean);
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(filled(w), 10);
    // Sets are counted, not lines: 2, 5 and 7, though four lines are damaged.
    EXPECT_EQ(w.notes.badsums, 3);
    EXPECT_EQ(w.notes.firstbad, 9);
    EXPECT_EQ(w.notes.skipped, 0);
    EXPECT_NEAR(w.kp[2].inc, clean.kp[2].inc + 0.1, 1e-9);
    EXPECT_NE(w.kp[5].etime, clean.kp[5].etime);
    EXPECT_EQ(w.mask[7], 0x07FF);
    EXPECT_TRUE(same_slot(w, 6, clean, 6));
    EXPECT_EQ(clean.notes.badsums, 0);
}

// The checksum is in column 69, index 68. Nothing, a blank or a carriage return there means there
// is none to compare, while a wrong digit or another character counts as bad. The set is stored in
// full in each case.
TEST_F(BulletinLines, ChecksumColumnThatIsNotThereIsNotChecked) {
    const struct {
        const char* what;
        std::string l2;
        int bad;
    } cases[] = {
        {"cut before column 69", three[2].substr(0, 68), 0},
        {"blank checksum", three[2].substr(0, 68) + " ", 0},
        {"carriage return after it", three[2] + "\r", 0},
        {"letter for a checksum", three[2].substr(0, 68) + "X", 1},
        {"wrong digit", three[2].substr(0, 68) + (three[2][68] == '9' ? "0" : "9"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        read(joined({three[0], three[1], c.l2}), 0, w);
        EXPECT_EQ(w.mask[0], 0x07FF);
        EXPECT_EQ(w.notes.badsums, c.bad);
        EXPECT_EQ(w.notes.firstbad, c.bad ? 3 : 0);
    }
}

// The head and foot of a NASA-format bulletin as amateur-radio services
// mail it, key lines and all.
const char* AMATEUR_HEAD =
    "SB KEPS @ AMSAT  $ORBS-020.N\n"
    "2LINE Orbital Elements 020.AMSAT\n"
    "\n"
    "HR AMSAT ORBITAL ELEMENTS FOR THE AMATEUR SATELLITES IN NASA FORMAT\n"
    "FROM WA5QGD FORT WORTH,TX January 20, 2018\n"
    "BID: $ORBS-020.N\n"
    "\n"
    "DECODE 2-LINE ELSETS WITH THE FOLLOWING KEY:\n"
    "1 AAAAAU 00  0  0 BBBBB.BBBBBBBB  .CCCCCCCC  00000-0  00000-0 0  DDDZ\n"
    "2 AAAAA EEE.EEEE FFF.FFFF GGGGGGG HHH.HHHH III.IIII JJ.JJJJJJJJKKKKKZ\n"
    "KEY: A-CATALOGUE NUM B-EPOCH TIME C-DECAY RATE D-ELSET NUM E-INCLINATION F-RA OF NODE\n"
    "     G-ECCENTRICITY H-ARG OF PERIGEE I-MNMN ANOMALY J-MEAN MOTION K-ORBIT NUM Z-CHKSUM\n"
    "\n"
    "TO ALL RADIO AMATEURS BT\n";
constexpr int HEAD_TEXT_LINES = 11;  // the ones that are not blank
const char* AMATEUR_FOOT = "/EX\n";

TEST_F(BulletinLines, AmateurHeaderIsPassedOver) {
    read(std::string(AMATEUR_HEAD) + joined(sets(0, 20)) + AMATEUR_FOOT, 0, w);
    read(joined(sets(0, 20)), 0, clean);
    EXPECT_EQ(w.result, 0);
    // Going over all NSLOTS slots also shows that no header or footer line filled a slot past the
    // twentieth.
    for (int k = 0; k < NSLOTS; k++) ASSERT_TRUE(same_slot(w, k, clean, k)) << k;
    // Eleven header lines and the "/EX"; the three blank lines of the header are not counted.
    EXPECT_EQ(w.notes.skipped, HEAD_TEXT_LINES + 1);
    EXPECT_EQ(w.notes.firstskip, 1);
    EXPECT_EQ(w.notes.badsums, 0);

    // Before two-line sets the header's last line names nothing.
    read(std::string(AMATEUR_HEAD) + joined(two) + AMATEUR_FOOT, 0, w);
    read(joined(two), 0, clean);
    for (int k = 0; k < NSLOTS; k++) ASSERT_TRUE(same_slot(w, k, clean, k)) << k;
    EXPECT_EQ(filled(w), 20);
    EXPECT_EQ(w.mask[0], 0x07FE);
    EXPECT_EQ(w.notes.skipped, HEAD_TEXT_LINES + 1);
}

TEST_F(BulletinLines, AHeaderOnlyIsRefusedAsBefore) {
    read(std::string(AMATEUR_HEAD) + AMATEUR_FOOT, 0, w);
    EXPECT_EQ(w.result, -1);
    EXPECT_EQ(rs.errline, 2);
    EXPECT_EQ(filled(w), 0);
    // The lines are counted as skipped even when the read ends in a refusal.
    EXPECT_EQ(w.notes.skipped, HEAD_TEXT_LINES + 1);
}

TEST_F(BulletinLines, BlankLinesBetweenSetsAndLines) {
    for (const char* eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CRLF" : "LF");
        std::string text;
        // The three remainders mix the cases: set 0 gets all three kinds of blank line, set 21 one
        // before it and one after its name, set 1 none.
        for (size_t k = 0; k < 150; k++) {
            const std::vector<std::string> s = sets(k, 1);
            // Blank lines of every kind: between sets, and inside a set now and then.
            text += (k % 3 == 0 ? std::string(eol) : "") + s[0] + eol + (k % 7 == 0 ? "   " + std::string(eol) : "") +
                    s[1] + eol + (k % 11 == 0 ? std::string("\t") + eol : "") + s[2] + eol;
        }
        // The offset counts sets, not lines, so the blank lines must not shift where the second
        // window starts; it holds sets 100 to 149.
        for (int off : {0, 100}) {
            read(text, off, w);
            read(joined(three, eol), off, clean);
            EXPECT_EQ(w.result, clean.result);
            for (int k = 0; k < NSLOTS; k++) ASSERT_TRUE(same_slot(w, k, clean, k)) << off << " " << k;
            EXPECT_EQ(w.notes.skipped, 0);
        }
    }
}

TEST_F(BulletinLines, ALine2MissingInTheMiddle) {
    std::vector<std::string> lines = three;
    lines.erase(lines.begin() + 3 * 120 + 2);  // set 120 loses its line 2
    Window w1, clean1;
    read(joined(lines), 0, w);
    read(joined(lines), 100, w1);
    read(joined(three), 0, clean);
    read(joined(three), 100, clean1);
    // 149 sets remain, so the first window is full and 1 tells that more follow; the second ends
    // the text with 49 sets.
    EXPECT_EQ(w.result, 1);
    EXPECT_EQ(w1.result, 0);
    for (int k = 0; k < NSLOTS; k++) ASSERT_TRUE(same_slot(w, k, clean, k)) << k;
    // The later sets stay in step: set 121 takes the place of set 120.
    for (int k = 0; k < 20; k++) ASSERT_TRUE(same_slot(w1, k, clean1, k)) << k;
    for (int k = 20; k < 49; k++) ASSERT_TRUE(same_slot(w1, k, clean1, k + 1)) << k;
    EXPECT_EQ(filled(w1), 49);
    EXPECT_EQ(w1.notes.skipped, 2);
    EXPECT_EQ(w1.notes.firstskip, 3 * 120 + 1);

    // The same in the two-line sample.
    lines = two;
    lines.erase(lines.begin() + 2 * 10 + 1);
    read(joined(lines), 0, w);
    read(joined(two), 0, clean);
    for (int k = 0; k < 10; k++) ASSERT_TRUE(same_slot(w, k, clean, k)) << k;
    for (int k = 10; k < 19; k++) ASSERT_TRUE(same_slot(w, k, clean, k + 1)) << k;
    EXPECT_EQ(filled(w), 19);
    EXPECT_EQ(w.notes.skipped, 1);
    EXPECT_EQ(w.notes.firstskip, 2 * 10 + 1);
}

TEST_F(BulletinLines, ALine1MissingInTheMiddle) {
    std::vector<std::string> lines = sets(0, 30);
    lines.erase(lines.begin() + 3 * 12 + 1);  // set 12: its name, then its line 2
    read(joined(lines), 0, w);
    read(joined(sets(0, 30)), 0, clean);
    for (int k = 0; k < 12; k++) ASSERT_TRUE(same_slot(w, k, clean, k)) << k;
    // From slot 12 on, each slot holds the set one further along, as set 12 gave nothing to store.
    for (int k = 12; k < 29; k++) ASSERT_TRUE(same_slot(w, k, clean, k + 1)) << k;
    EXPECT_EQ(w.notes.skipped, 2);
    EXPECT_EQ(w.notes.firstskip, 3 * 12 + 1);
}

TEST_F(BulletinLines, EveryLineIsCountedOnceOverTheWindowLoop) {
    // 300 sets: a header, a damaged set in each window, a broken set in the
    // third, a footer.
    std::vector<std::string> lines = three;
    lines.insert(lines.end(), three.begin(), three.end());
    for (size_t set : {5, 150, 260}) lines[3 * set + 2] = damaged(lines[3 * set + 2], 12);
    // Removed last, and behind the damaged sets, so the indices 3 * set + 2 above still point at
    // the right lines.
    lines.erase(lines.begin() + 3 * 280 + 2);
    std::string text = "Weekly elements\nfrom the usual source\n\n" + joined(lines) + "/EX\n";
    int windows = 0;
    for (int off = 0;; off += NSLOTS) {
        // From the second window on the notes are carried over, so the counts after the loop are
        // those of the whole command.
        read(text, off, w, off > 0);
        windows++;
        if (w.result != 1) break;
    }
    EXPECT_EQ(windows, 3);
    EXPECT_EQ(w.result, 0);
    // 300 sets less the broken one fill windows of 100, 100 and 99.
    EXPECT_EQ(filled(w), 99);
    EXPECT_EQ(w.notes.badsums, 3);
    EXPECT_EQ(w.notes.firstbad, 3 + 3 * 5 + 3);
    EXPECT_EQ(w.notes.skipped, 5);
    EXPECT_EQ(w.notes.firstskip, 1);
    // RELOAD reads the first window alone: what lies in it.
    read(text, 0, w);
    // Of the damaged sets only set 5 lies in the first 100, and of the skipped lines only the two
    // of the header.
    EXPECT_EQ(w.notes.badsums, 1);
    EXPECT_EQ(w.notes.skipped, 2);
    // The footer after exactly one window of sets goes with that window.
    read(joined(sets(0, 100)) + "/EX\n", 0, w);
    // The window is full, yet the result is 0 and not 1, since no set follows; a 1 would send the
    // loop above to one more window.
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(w.notes.skipped, 1);
    EXPECT_EQ(w.notes.firstskip, 301);
}

}  // namespace
