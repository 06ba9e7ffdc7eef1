/*
 * Checks znupd, which merges scratch satellite entries into the working tables by pairing names or
 * leading catalogue numbers. The fixture builds targets and sources that do not pair, and each
 * test renames a few slots so that only the intended pairs arise. A merge is judged by its
 * returned count, the fields copied under the source's dataflg mask, and the mark in update: the
 * first pairing turns 7 into 15, and a pairing on any other tested mark gives 143. Marks persist
 * between calls, so a test that reuses a slot resets them first.
 */
#include "commands/znupd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/slots.h"
#include "store/tables.h"
#include "support/harness.h"
#include "support/slotdata.h"

namespace {

// Clearing the whole entry first removes leftovers of an earlier name. A text as long as its field
// is stored without a terminator, as strncpy adds none.
void name_slot(sat_name* t, int i, const char* name, const char* sid) {
    std::memset(&t[i], 0, sizeof t[i]);
    std::strncpy(t[i].name, name, sizeof t[i].name);
    std::strncpy(t[i].sid, sid, sizeof t[i].sid);
}

class Znupd : public ::testing::Test {
protected:
    // Names differ by prefix and catalogue numbers by range, 50000 to 50099 against 60000 to
    // 60099, so neither rule pairs anything by accident. The seeds differ as well, which lets a
    // copied value be traced to its source.
    void SetUp() override {
        reset_program_state();
        // Targets and sources that pair with nothing unless a test names them so.
        for (int i = 0; i < NSLOTS; i++) {
            char n[16], s[20];
            std::snprintf(n, sizeof n, "TGT%02d", i);
            std::snprintf(s, sizeof s, "%d", 50000 + i);
            name_slot(znsn, i, n, s);
            znkep[i] = seeded_kep(1000 + i);
            std::snprintf(n, sizeof n, "SRC%02d", i);
            std::snprintf(s, sizeof s, "%d", 60000 + i);
            name_slot(tznsn, i, n, s);
            tznkep[i] = seeded_kep(2000 + i);
            dataflg[i] = 0x07FF;
            update[i] = 7;
        }
    }
    // The default fend of 100 is one past the last slot, so calls that leave it out also depend on
    // znupd clamping the range.
    int merge(int tst, int tend, int fst = 0, int fend = 100) {
        return znupd(znsn, znkep, tst, tend, tznsn, tznkep, fst, fend);
    }
};

bool same_kep(const kepfile& a, const kepfile& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// With every mask 0 a pairing still counts and changes the mark but copies nothing, which
// separates pairing from copying. The ids cannot pair, as IDSAT07 does not start with a number, so
// the names alone decide.
TEST_F(Znupd, PlaceholderOfItsOwnSlotIsSkippedOfAnotherSlotPaired) {
    clrzn(tznsn, tznkep, 0, 99);
    for (int j = 0; j < NSLOTS; j++) dataflg[j] = 0;
    const struct {
        int slot;
        const char* name;
        int count;
        int mark;
    } cases[] = {
        {7, "Sat07", 0, 7},    // its own placeholder: never paired
        {3, "Sat07", 1, 15},   // pairs with the cleared scratch entry 7
        {42, "Sat42", 0, 7},
        {42, "sat42", 1, 15},  // the skip compares exactly; the pairing ignores case
        {12, "Sat07", 1, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + " " + c.name);
        update[c.slot] = 7;
        name_slot(znsn, c.slot, c.name, "IDSAT07");
        kepfile before = znkep[c.slot];
        EXPECT_EQ(merge(c.slot, c.slot), c.count);
        EXPECT_EQ(update[c.slot], c.mark);
        EXPECT_TRUE(same_kep(znkep[c.slot], before));  // mask 0: nothing copied
        EXPECT_STREQ(znsn[c.slot].sid, "IDSAT07");
    }
}

TEST_F(Znupd, TrailingWhiteSpaceIsStrippedOnEveryTargetOfTheRange) {
    name_slot(znsn, 10, "ao-10   ", "0");
    name_slot(znsn, 11, "Sat11 \t", "0");  // stripped, then skipped as its own placeholder
    name_slot(znsn, 12, ".DOT\r\n", "0");    // stripped, then skipped
    name_slot(znsn, 13, "  \v\f", "0");       // stripped to empty
    name_slot(znsn, 14, "FO-29 ", "0");      // no source of that name
    name_slot(znsn, 15, "RS-15  ", "0");     // outside the range
    name_slot(tznsn, 40, "AO-10", "1");
    name_slot(tznsn, 41, "FO-29 ", "2");  // sources are compared unstripped
    // Only slot 10 pairs. Slot 14 becomes `FO-29`, but source 41 keeps its trailing blank and so
    // differs.
    EXPECT_EQ(merge(10, 14), 1);
    const char* want[] = {"ao-10", "Sat11", ".DOT", "", "FO-29"};
    for (int i = 10; i <= 14; i++) {
        EXPECT_STREQ(znsn[i].name, want[i - 10]) << i;
        size_t n = std::strlen(want[i - 10]);
        for (size_t k = n; k < sizeof znsn[i].name; k++) EXPECT_EQ(znsn[i].name[k], 0) << i << " byte " << k;
    }
    EXPECT_STREQ(znsn[15].name, "RS-15  ");
    EXPECT_EQ(update[10], 15);
    EXPECT_EQ(update[14], 7);
    EXPECT_STREQ(tznsn[41].name, "FO-29 ");
    EXPECT_EQ(znkep[10].inc, tznkep[40].inc);
}

// Entry 5 matches by name and entry 9 by number, giving count 2 and mark 143. Slot 21 holds text
// so that a scan running off the end of slot 20 would meet more characters instead of zeros.
TEST_F(Znupd, NameFillingItsFieldIsReadWithinTheField) {
    // No terminator in name or sid: the strip and the scans must stay in their fields.
    std::memcpy(znsn[20].name, "SATELLITE NAME  ", 16);
    std::memcpy(znsn[20].sid, "51234               ", 20);
    std::memcpy(znsn[21].name, "NEXT", 5);
    std::memcpy(tznsn[5].name, "satellite name", 15);
    std::memcpy(tznsn[9].sid, "51234               ", 20);
    EXPECT_EQ(merge(20, 20), 2);
    EXPECT_EQ(0, std::memcmp(znsn[20].name, "SATELLITE NAME\0\0", 16));
    EXPECT_EQ(0, std::memcmp(znsn[20].sid, "51234               ", 20));
    EXPECT_EQ(update[20], 143);
}

// The ids are equal and valid here, so a count of 0 shows that such a target is left out of number
// pairing too, not just name pairing.
TEST_F(Znupd, DotAndEmptyNamesAreNeverPaired) {
    for (const char* name : {".AO-10", ".", ""}) {
        SCOPED_TRACE(name);
        name_slot(znsn, 30, name, "14129");
        name_slot(tznsn, 0, name, "14129");
        kepfile before = znkep[30];
        EXPECT_EQ(merge(30, 30), 0);
        EXPECT_EQ(update[30], 7);
        EXPECT_TRUE(same_kep(znkep[30], before));
    }
}

// Leading blanks and a plus sign are accepted, and text after the digits is ignored, so `
// 14129xyz` equals `14129`. Zero, negative numbers and texts without leading digits do not pair,
// even when both sides are identical. The names TARGET and SOURCE differ, so only the ids can
// pair.
TEST_F(Znupd, CatalogueNumberPairing) {
    const struct {
        const char* target;
        const char* source;
        bool pairs;
    } cases[] = {
        {"IDSAT05", "IDSAT05", false}, {"0", "0", false},
        {"-14129", "-14129", false},   {"14129 Ele Set 123", "14129", true},
        {"14129 Ele Set 123", "  14129", true}, {"14129", "14129 Ele Set 9", true},
        {"+14129", "14129", true},     {"14129", "14130", false},
        {"14129", "IDSAT05", false},   {"14129", "", false},
        {"", "", false},               {"  14129xyz", "14129", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " / " + c.source);
        update[50] = 7;
        name_slot(znsn, 50, "TARGET", c.target);
        // A successful case overwrites the record, so it is rebuilt each time; otherwise a later
        // case could compare against the previous copy.
        znkep[50] = seeded_kep(1);
        name_slot(tznsn, 77, "SOURCE", c.source);
        EXPECT_EQ(merge(50, 50), c.pairs ? 1 : 0);
        EXPECT_EQ(update[50], c.pairs ? 15 : 7);
        EXPECT_EQ(znkep[50].etime, c.pairs ? tznkep[77].etime : seeded_kep(1).etime);
    }
}

// Which parts of the record a mask brings over.
struct MaskCase {
    uint16_t mask;
    bool sid, block, erev, blatlon, mode, freq, stype, mtype, unused1;
};

// Bit 0x0002 brings the sid. The eight leading fields and erev move together and need all of
// 0x04FC: taking out just 0x0400 or 0x0004 copies none of them. 0x3800 brings blat, blon, mode and
// freq, and 0xC000 brings stype and mtype. unused1 comes along with 0xFFFC, where the whole record
// is copied, but not with 0xFF7E.
TEST_F(Znupd, FieldsCopiedByMask) {
    const MaskCase cases[] = {
        {0x07FF, true, true, true, false, false, false, false, false, false},
        {0x07FE, true, true, true, false, false, false, false, false, false},
        {0xFFFF, true, true, true, true, true, true, true, true, true},
        {0xFFFC, false, true, true, true, true, true, true, true, true},
        {0x04FC, false, true, true, false, false, false, false, false, false},
        {0x04FC & ~0x0400, false, false, false, false, false, false, false, false, false},
        {0x04FC & ~0x0004, false, false, false, false, false, false, false, false, false},
        {0xFFFE & ~0x0080, true, false, false, true, true, true, true, true, false},
        {0x3800, false, false, false, true, true, true, false, false, false},
        {0xC002, true, false, false, false, false, false, true, true, false},
        {0x0000, false, false, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mask);
        name_slot(znsn, 60, "OSCAR", "11111");
        const kepfile t = seeded_kep(3);
        znkep[60] = t;
        // Filling both texts completely makes stale bytes visible: after `mode4` is copied, any X
        // left behind from index 5 on fails the zero check.
        std::memset(znkep[60].mode, 'X', sizeof znkep[60].mode);
        std::memset(znkep[60].freq, 'Y', sizeof znkep[60].freq);
        const kepfile tbefore = znkep[60];
        name_slot(tznsn, 4, "oscar", "22222");
        tznkep[4] = seeded_kep(4);
        const kepfile& s = tznkep[4];
        dataflg[4] = c.mask;
        update[60] = 7;
        ASSERT_EQ(merge(60, 60), 1);
        EXPECT_STREQ(znsn[60].name, "OSCAR");  // never copied
        EXPECT_STREQ(znsn[60].sid, c.sid ? "22222" : "11111");
        const kepfile& r = znkep[60];
        const kepfile& b = tbefore;
        for (int f = 0; f < 8; f++) {
            // The pointer steps through the record as eight consecutive doubles starting at etime.
            // Inserting or reordering members there changes which fields this loop compares.
            const double* rv = &r.etime + f;
            EXPECT_EQ(*rv, c.block ? *(&s.etime + f) : *(&b.etime + f)) << "leading field " << f;
        }
        EXPECT_EQ(r.erev, c.erev ? s.erev : b.erev);
        EXPECT_EQ(r.blat, c.blatlon ? s.blat : b.blat);
        EXPECT_EQ(r.blon, c.blatlon ? s.blon : b.blon);
        if (c.mode) {
            EXPECT_STREQ(r.mode, "mode4");
            // A shorter text is followed by zero bytes up to the field's end.
            for (size_t k = 5; k < sizeof r.mode && !c.unused1; k++) EXPECT_EQ(r.mode[k], 0) << k;
        } else {
            EXPECT_EQ(0, std::memcmp(r.mode, b.mode, sizeof r.mode));
        }
        if (c.freq) {
            EXPECT_STREQ(r.freq, "freq4");
            for (size_t k = 5; k < sizeof r.freq && !c.unused1; k++) EXPECT_EQ(r.freq[k], 0) << k;
        } else {
            EXPECT_EQ(0, std::memcmp(r.freq, b.freq, sizeof r.freq));
        }
        EXPECT_EQ(r.stype, c.stype ? s.stype : b.stype);
        EXPECT_EQ(r.mtype, c.mtype ? s.mtype : b.mtype);
        EXPECT_EQ(0, std::memcmp(r.unused1, c.unused1 ? s.unused1 : b.unused1, sizeof r.unused1));
        if (c.unused1) {
            EXPECT_TRUE(same_kep(r, s));  // the whole record, bytes after terminators too
        }
    }
}

// Entries are applied in index order, each under its own mask. Entry 6 overwrites the sid and
// elements from entry 2 but carries no mode, so mode2002 survives from the first copy, and blat
// keeps the target's old value.
TEST_F(Znupd, TwoEntriesOfTheSameNameBothCopyTheLaterWins) {
    name_slot(znsn, 8, "NOAA 15", "0");
    name_slot(tznsn, 2, "NOAA 15", "1");
    name_slot(tznsn, 6, "noaa 15", "2");
    dataflg[2] = 0x07FF | 0x1000;  // only the first carries a mode
    dataflg[6] = 0x07FF;
    EXPECT_EQ(merge(0, 99), 2);
    EXPECT_EQ(update[8], 143);
    EXPECT_STREQ(znsn[8].sid, "2");
    EXPECT_EQ(znkep[8].etime, tznkep[6].etime);
    EXPECT_EQ(znkep[8].erev, tznkep[6].erev);
    EXPECT_STREQ(znkep[8].mode, "mode2002");
    EXPECT_EQ(znkep[8].blat, seeded_kep(1008).blat);
}

// Entry 3 pairs by name and replaces the sid with 99999, yet entry 8 still pairs on 7530. Number
// pairing therefore uses the id the target had before the merge copied anything.
TEST_F(Znupd, NameAndIdMatchingDifferentEntries) {
    name_slot(znsn, 9, "AO-7", "7530");
    name_slot(tznsn, 3, "ao-7", "99999");
    name_slot(tznsn, 8, "OSCAR 7", "7530 Ele Set 1");
    dataflg[3] = 0x07FF | 0x1000;
    dataflg[8] = 0x07FF;
    EXPECT_EQ(merge(9, 9), 2);
    EXPECT_EQ(update[9], 143);
    EXPECT_STREQ(znsn[9].sid, "7530 Ele Set 1");
    EXPECT_EQ(znkep[9].ma, tznkep[8].ma);
    EXPECT_STREQ(znkep[9].mode, "mode2003");
    EXPECT_STREQ(znsn[9].name, "AO-7");
}

// Here the number matches at entry 3 and the name at entry 8, and entry 8 wins. Entry order
// decides, with no preference for names over numbers.
TEST_F(Znupd, IdFirstThenNameOfAnotherEntryConflicts) {
    name_slot(znsn, 9, "AO-7", "7530");
    name_slot(tznsn, 3, "OSCAR 7", "7530");
    name_slot(tznsn, 8, "AO-7", "1");
    EXPECT_EQ(merge(9, 9), 2);
    EXPECT_EQ(update[9], 143);
    EXPECT_EQ(znkep[9].ma, tznkep[8].ma);
}

TEST_F(Znupd, OneEntryMatchingByNameAndIdCountsOnce) {
    name_slot(znsn, 5, "UO-11", "14781");
    name_slot(tznsn, 5, "UO-11", "14781 Ele Set 500");
    EXPECT_EQ(merge(0, 99), 1);
    EXPECT_EQ(update[5], 15);
    EXPECT_EQ(znkep[5].etime, tznkep[5].etime);
    EXPECT_STREQ(znsn[5].sid, "14781 Ele Set 500");
}

TEST_F(Znupd, FirstPairingOfAMarkOtherThan7Conflicts) {
    for (uint16_t mark : {0, 15, 143}) {
        SCOPED_TRACE(mark);
        update[5] = mark;
        name_slot(znsn, 5, "UO-11", "0");
        name_slot(tznsn, 5, "UO-11", "0");
        EXPECT_EQ(merge(5, 5), 1);
        EXPECT_EQ(update[5], 143);
        update[5] = mark;
        name_slot(znsn, 5, "X", "14781");
        name_slot(tznsn, 5, "Y", "14781");
        EXPECT_EQ(merge(5, 5), 1);
        EXPECT_EQ(update[5], 143);
        // The target still has the name X and number 14781 from the step before, so renaming the
        // source to `x` is enough to match both ways.
        update[5] = mark;  // one entry by name and by id
        name_slot(tznsn, 5, "x", "14781");
        EXPECT_EQ(merge(5, 5), 1);
        EXPECT_EQ(update[5], 143);
    }
}

TEST_F(Znupd, PairedAgainInALaterCallConflicts) {
    name_slot(znsn, 33, "ISS", "25544");
    name_slot(tznsn, 10, "ISS", "25544");
    EXPECT_EQ(merge(0, 99), 1);
    EXPECT_EQ(update[33], 15);
    // Entry 10 is renamed so that the second call pairs only through entry 90; the 143 then comes
    // from the 15 left by the first call.
    name_slot(tznsn, 10, "SRC10", "1");
    name_slot(tznsn, 90, "ZARYA", "25544");
    tznkep[90] = seeded_kep(7);
    EXPECT_EQ(merge(0, 99), 1);
    EXPECT_EQ(update[33], 143);
    EXPECT_EQ(znkep[33].raan, seeded_kep(7).raan);
    name_slot(tznsn, 90, "SRC90", "2");
    EXPECT_EQ(merge(0, 99), 0);
    EXPECT_EQ(update[33], 143);  // a conflict stays marked
}

TEST_F(Znupd, RangesAreClamped) {
    name_slot(znsn, 0, "FIRST", "0");
    name_slot(znsn, 99, "LAST", "0");
    name_slot(tznsn, 0, "LAST", "0");
    name_slot(tznsn, 99, "FIRST", "0");
    // An end that is out of range is cut, but a range wholly outside stays empty. Pulling 120 down
    // to 99 would pair LAST, and raising the end -1 to 0 would pair FIRST, yet both cases expect
    // 0. With sources 0 to 98, FIRST loses its partner at 99 and only LAST pairs.
    const struct {
        int tst, tend, fst, fend, count;
    } cases[] = {
        {120, 150, 0, 100, 0}, {0, 99, 100, 150, 0}, {-5, 150, -3, 100, 2}, {20, 10, 0, 99, 0},
        {0, 99, 0, 98, 1},     {1, 99, 0, 99, 1},    {0, -1, 0, 99, 0},     {0, 99, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tst << ".." << c.tend << " from " << c.fst << ".." << c.fend);
        update[0] = update[99] = 7;
        EXPECT_EQ(znupd(znsn, znkep, c.tst, c.tend, tznsn, tznkep, c.fst, c.fend), c.count);
    }
}

}  // namespace
