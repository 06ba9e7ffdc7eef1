/*
 * Feeds two-line element sets, with and without a name line, to rd_nasa and checks the slots, the
 * masks and the notes it leaves in the scratch. A call fills one window of 100 slots from set off
 * on and returns 1 if more sets follow, 0 if none do, or a negative code when the bulletin has
 * lines of sets but no whole one. Broken sets take no slot and no place in the count; their lines
 * are counted in notes.skipped, and notes.firstskip holds the first of them. Within a test the
 * fixture renews the notes for each read but not the slots.
 */
#include "readers/rd_nasa.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "readers/bnotes.h"
#include "readers/daynum.h"
#include "readers/scratch.h"
#include "readers/textfile.h"
#include "store/slots.h"
#include "support/harness.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

class RdNasa : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        clrzn(rs.tznsn, rs.tznkep, 0, 99);
        // Nonzero rubbish in the masks shows whether a read clears the slots that it does not
        // fill.
        std::memset(rs.dataflg, 0xAB, sizeof rs.dataflg);
    }
    int read(const std::string& text, int off) {
        TextFile f(text);
        // The notes are renewed so that skipped and firstskip tell of this read alone.
        rs.notes = bnotes{};
        return rd_nasa(f.chan(), rs, off);
    }
    static int filled() {
        int n = 0;
        for (int k = 0; k < NSLOTS; k++) n += rs.dataflg[k] != 0;
        return n;
    }
};

TEST_F(RdNasa, EmptyFileClearsTheMasks) {
    EXPECT_EQ(read("", 0), 0);
    EXPECT_EQ(filled(), 0);
}

TEST_F(RdNasa, ABulletinWithoutASetIsRefusedAtAnyOffset) {
    for (int off : {0, 100, 5000}) {
        // The code is the same at each offset, so a caller that starts at a later window is not
        // told of an empty one instead.
        EXPECT_EQ(read(nasa_line2(5) + nasa_line2(5), off), -1) << off;
        EXPECT_EQ(filled(), 0);
    }
    // A first line 2 is passed over when sets follow.
    EXPECT_EQ(read(nasa_line2(5) + nasa_line1(5) + nasa_line2(5), 0), 0);
    EXPECT_EQ(filled(), 1);
    EXPECT_EQ(rs.dataflg[0], 0x07FE);
    EXPECT_EQ(rs.notes.skipped, 1);
}

TEST_F(RdNasa, TwoLineSetsCarryNoName) {
    EXPECT_EQ(read(nasa_sets(3, false), 0), 0);
    for (int k = 0; k < 3; k++) {
        // 0x07FE is a complete set, 0x07FF, without bit 0 for the name.
        EXPECT_EQ(rs.dataflg[k], 0x07FE);
        EXPECT_STREQ(rs.tznsn[k].name, "?????");
    }
    for (int k = 3; k < NSLOTS; k++) EXPECT_EQ(rs.dataflg[k], 0);
    // The slot after the last set keeps the placeholder from clrzn.
    EXPECT_STREQ(rs.tznsn[3].name, "Sat03");
}

TEST_F(RdNasa, FieldsOfACompleteSet) {
    EXPECT_EQ(read(nasa_sets(1, true), 0), 0);
    EXPECT_EQ(rs.dataflg[0], 0x07FF);
    EXPECT_STREQ(rs.tznsn[0].name, "SAT-0");
    // EXPECT_STREQ stops at the first zero byte, so the rest of the array is checked here for
    // leftovers.
    for (size_t i = 5; i < sizeof rs.tznsn[0].name; i++) EXPECT_EQ(rs.tznsn[0].name[i], '\0');
    EXPECT_STREQ(rs.tznsn[0].sid, "00000 Ele Set 999");
    double epoch;
    epochdate("18020.92263222", &epoch);
    const kepfile& k = rs.tznkep[0];
    EXPECT_DOUBLE_EQ(k.etime, epoch);
    EXPECT_DOUBLE_EQ(k.decay, 0.00002489);
    EXPECT_DOUBLE_EQ(k.inc, 97.4368);
    EXPECT_DOUBLE_EQ(k.raan, 87.1954);
    EXPECT_DOUBLE_EQ(k.ecc, 0.0011425);
    EXPECT_DOUBLE_EQ(k.ap, 46.9108);
    EXPECT_DOUBLE_EQ(k.ma, 313.3084);
    EXPECT_DOUBLE_EQ(k.mm, 15.23813118);
    EXPECT_EQ(k.erev, 8781);
    // Fields no NASA set gives keep the placeholders.
    EXPECT_DOUBLE_EQ(k.blat, 0.0);
    EXPECT_DOUBLE_EQ(k.blon, 180.0);
    EXPECT_EQ(k.stype, 1);
    EXPECT_EQ(k.mtype, 1);
}

TEST_F(RdNasa, Windows) {
    // 100 sets fill the window exactly and give 0; one more gives 1, and that set is alone in the
    // window at 100. An offset past the last set is no error.
    const struct {
        int sets;
        int off;
        int result;
        int filled;
    } cases[] = {
        {150, 0, 1, 100}, {150, 100, 0, 50}, {150, 200, 0, 0}, {100, 0, 0, 100},
        {101, 0, 1, 100}, {101, 100, 0, 1},  {0, 0, 0, 0},     {250, 200, 0, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sets << " sets at " << c.off);
        SetUp();
        EXPECT_EQ(read(nasa_sets(c.sets, true), c.off), c.result);
        EXPECT_EQ(filled(), c.filled);
        for (int k = 0; k < c.filled; k++) {
            ASSERT_EQ(rs.dataflg[k], 0x07FF);
            ASSERT_EQ(rs.tznsn[k].name, numbered("SAT-", c.off + k));
            // std::atoi stops at the blank before "Ele Set", so it gives the catalogue number
            // alone.
            ASSERT_EQ(std::atoi(rs.tznsn[k].sid), c.off + k);
        }
        if (c.filled < NSLOTS) {
            // The slot after the last filled one must still have its placeholder, which shows that
            // nothing was stored beyond the window's sets.
            EXPECT_EQ(std::string(rs.tznsn[c.filled].name, 3), "Sat");
        }
    }
}

TEST_F(RdNasa, BrokenSetsArePassedOverAndLaterSetsStayInStep) {
    const std::string l1 = nasa_line1(7), l2 = nasa_line2(7);
    const struct {
        const char* what;
        bool named;
        std::string broken;
        int skipped;  // lines passed over
        int first;    // the first of them
    } cases[] = {
        {"line 1 without 1", true, "NAME\n3" + l1.substr(1) + l2, 3, 4},
        {"line 2 without 2", true, "NAME\n" + l1 + "3" + l2.substr(1), 3, 4},
        {"line 2 missing", true, "NAME\n" + l1, 2, 4},
        {"catalogue numbers differ", true, "NAME\n" + l1 + nasa_line2(8), 3, 4},
        {"1 without its blank", true, "N\n1" + l1.substr(2) + l2, 3, 4},
        {"two-line, line 1", false, "x" + l1 + l2, 2, 3},
        {"two-line, line 2 missing", false, l1, 1, 3},
        {"two-line, line 1 missing", false, l2, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        EXPECT_EQ(read(nasa_sets(1, c.named) + c.broken + nasa_sets(2, c.named, 1), 0), 0);
        EXPECT_EQ(filled(), 3);
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(rs.dataflg[k], c.named ? 0x07FF : 0x07FE) << k;
            // The numbers 0, 1, 2 show that the reader found its place again after the broken
            // lines and lost neither of the later sets.
            EXPECT_EQ(std::atoi(rs.tznsn[k].sid), k) << k;
            if (c.named) {
                EXPECT_EQ(rs.tznsn[k].name, numbered("SAT-", k));
            }
        }
        EXPECT_EQ(rs.notes.skipped, c.skipped);
        EXPECT_EQ(rs.notes.firstskip, c.first);
    }
}

TEST_F(RdNasa, BrokenSetsAreNotEntriesInAnyWindow) {
    std::string bad = "NAME\n" + nasa_line1(3) + nasa_line2(4);
    // At offset 1 the set numbered 0 is passed over and slot 0 holds number 1. If the broken set
    // counted as an entry, number 0 would be there.
    EXPECT_EQ(read(bad + nasa_sets(5, true), 1), 0);
    EXPECT_EQ(filled(), 4);
    EXPECT_EQ(std::atoi(rs.tznsn[0].sid), 1);
    // Only a broken set follows the full window, so there is no more to report; with a good set
    // after it the result is 1.
    EXPECT_EQ(read(nasa_sets(100, true) + bad, 0), 0);
    EXPECT_EQ(filled(), 100);
    EXPECT_EQ(read(nasa_sets(100, true) + bad + nasa_sets(1, true, 100), 0), 1);
    EXPECT_EQ(read(nasa_sets(100, true) + bad + nasa_sets(1, true, 100), 100), 0);
    EXPECT_EQ(filled(), 1);
    EXPECT_EQ(std::atoi(rs.tznsn[0].sid), 100);
}

TEST_F(RdNasa, NothingIsStoredWithoutASet) {
    EXPECT_EQ(read("OSCAR\n" + nasa_line1(42) + nasa_line2(43), 0), -3);
    EXPECT_STREQ(rs.tznsn[0].name, "Sat00");
    EXPECT_DOUBLE_EQ(rs.tznkep[0].inc, 102.0);
    EXPECT_EQ(filled(), 0);
}

TEST_F(RdNasa, CatalogueNumberAndElementSetColumns) {
    std::string l1 = nasa_line1(0), l2 = nasa_line2(0);
    // Blanks and leading zeros give the same number, so the two lines still belong together.
    l1.replace(2, 5, "   42");
    l2.replace(2, 5, "00042");
    EXPECT_EQ(read(l1 + l2, 0), 0);
    EXPECT_STREQ(rs.tznsn[0].sid, "00042 Ele Set 999");
    EXPECT_EQ(rs.dataflg[0], 0x07FE);

    l1.replace(64, 4, "    ");
    // A blank element set number reads as 0 and does not break the set.
    EXPECT_EQ(read(l1 + l2, 0), 0);
    EXPECT_STREQ(rs.tznsn[0].sid, "00042 Ele Set 0");

    // This id is two characters shorter than the one the read above left in the slot, whose end
    // must be cleared.
    for (size_t i = std::strlen(rs.tznsn[0].sid); i < sizeof rs.tznsn[0].sid; i++) EXPECT_EQ(rs.tznsn[0].sid[i], '\0');

    // A line 1 cut before its element set is broken: its set is no set.
    EXPECT_EQ(read(l1.substr(0, 50) + "\n" + l2, 0), NASA_NO_LINE1);
    EXPECT_EQ(filled(), 0);
}

TEST_F(RdNasa, NumberColumns) {
    std::string l1 = nasa_line1(1), l2 = nasa_line2(1);
    // Positions count from 0. The eccentricity has no decimal point in its columns: 0012345 means
    // 0.0012345.
    l1.replace(33, 10, " .00001234");
    l2.replace(25, 8, " 0012345");
    l2.replace(52, 11, "14.23456789");
    EXPECT_EQ(read("A\n" + l1 + l2, 0), 0);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].decay, 0.00001234);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].ecc, 0.0012345);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].mm, 14.23456789);
    // The perigee stands right after the eccentricity, and must not be disturbed by the blank put
    // in front of that.
    EXPECT_DOUBLE_EQ(rs.tznkep[0].ap, 46.9108);
}

TEST_F(RdNasa, ShortLineTwoIsBroken) {
    // A line 2 that stops before the end of its revolution number lacks a
    // field, or gives it cut: the set is broken, and the set before it stays.
    for (size_t cut : {25u, 40u, 54u, 57u, 67u}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(read(nasa_sets(1, true) + "C\n" + nasa_line1(1) + nasa_line2(1).substr(0, cut) + "\n", 0), 0);
        EXPECT_EQ(filled(), 1);
        EXPECT_EQ(rs.notes.skipped, 3);
    }
    // Without its checksum alone it is whole.
    EXPECT_EQ(read(nasa_sets(1, true) + "C\n" + nasa_line1(1) + nasa_line2(1).substr(0, 68) + "\n", 0), 0);
    EXPECT_EQ(filled(), 2);
    EXPECT_EQ(rs.dataflg[1], 0x07FF);
    EXPECT_DOUBLE_EQ(rs.tznkep[1].mm, 15.23813118);
    EXPECT_EQ(rs.tznkep[1].erev, 8781);
}

TEST_F(RdNasa, BlankLinesAreNoEntries) {
    for (bool named : {true, false}) {
        SCOPED_TRACE(named);
        EXPECT_EQ(read("\n \r\n" + nasa_sets(2, named) + "\n\t\n", 0), 0);
        EXPECT_EQ(filled(), 2);
        // The blank line after the hundredth set must not be reported as a further set.
        EXPECT_EQ(read(nasa_sets(100, named) + "\n", 0), 0);
        EXPECT_EQ(read(nasa_sets(100, named) + "\n", 100), 0);
        EXPECT_EQ(filled(), 0);
        EXPECT_EQ(rs.notes.skipped, 0);
    }
    EXPECT_EQ(read("\n\n   \n", 0), 0);
}

TEST_F(RdNasa, TitleLineIsPassedOver) {
    EXPECT_EQ(read("Element sets of today\n" + nasa_sets(2, true), 0), 0);
    EXPECT_STREQ(rs.tznsn[0].name, "SAT-0");
    EXPECT_EQ(rs.dataflg[0], 0x07FF);
    // Before two-line sets the title is no name: the second set has none.
    EXPECT_EQ(read("Element sets of today\n" + nasa_sets(2, false), 0), 0);
    EXPECT_STREQ(rs.tznsn[0].name, "?????");
    EXPECT_EQ(rs.dataflg[0], 0x07FE);
    EXPECT_EQ(filled(), 2);
    EXPECT_EQ(rs.notes.skipped, 1);
    EXPECT_EQ(rs.notes.firstskip, 1);
}

TEST_F(RdNasa, EndOfFileInsideASet) {
    EXPECT_EQ(read(nasa_sets(1, true) + "LONE\n", 0), 0);
    EXPECT_EQ(filled(), 1);
    EXPECT_EQ(rs.notes.skipped, 1);
    EXPECT_EQ(read(nasa_sets(1, true) + "HALF\n" + nasa_line1(3), 0), 0);
    EXPECT_EQ(filled(), 1);
    EXPECT_EQ(rs.notes.skipped, 2);
    EXPECT_EQ(rs.notes.firstskip, 4);
}

TEST_F(RdNasa, NameLines) {
    // Cut to 15 characters, stripped, carriage return and all.
    EXPECT_EQ(read("A VERY LONG SATELLITE NAME\r\n" + nasa_line1(1) + nasa_line2(1), 0), 0);
    EXPECT_STREQ(rs.tznsn[0].name, "A VERY LONG SAT");
    EXPECT_EQ(read("AO-10  \r\n" + nasa_line1(1) + nasa_line2(1), 0), 0);
    EXPECT_STREQ(rs.tznsn[0].name, "AO-10");
    // A line of more than 80 characters keeps its first 80.
    EXPECT_EQ(read(std::string(100, 'N') + "\n" + nasa_line1(1) + nasa_line2(1), 0), 0);
    EXPECT_STREQ(rs.tznsn[0].name, "NNNNNNNNNNNNNNN");
    EXPECT_EQ(rs.notes.skipped, 0);
}

}  // namespace
