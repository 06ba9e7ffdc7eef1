#include "engine/merge.h"
#include "support/znupd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "readers/rd_list.h"
#include "readers/rd_nasa.h"

#include "readers/scratch.h"
#include "store/fieldbits.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/harness.h"
#include "support/scratch_window.h"
#include "support/slotdata.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

void name_slot(sat_name* t, int i, const char* name, const char* sid) {
    std::memset(&t[i], 0, sizeof t[i]);
    std::strncpy(t[i].name, name, sizeof t[i].name);
    std::strncpy(t[i].sid, sid, sizeof t[i].sid);
}

class Znupd : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        // Targets and sources that pair with nothing unless a test names them so.
        for (int i = 0; i < NSLOTS; i++) {
            char n[16], s[20];
            std::snprintf(n, sizeof n, "TGT%02d", i);
            std::snprintf(s, sizeof s, "%d", 50000 + i);
            name_slot(znsn, i, n, s);
            znkep[i] = seeded_kep(1000 + i);
            std::snprintf(n, sizeof n, "SRC%02d", i);
            std::snprintf(s, sizeof s, "%d", 60000 + i);
            name_slot(rs.tznsn, i, n, s);
            rs.tznkep[i] = seeded_kep(2000 + i);
            rs.dataflg[i] = 0x07FF;
            update[i] = 7;
        }
    }
    // One merge as the first window of an UPDATE: a fresh report, unless the
    // test goes on with the same command. Returns the pairings that changed a slot.
    int merge(int tst, int tend, int fst = 0, int fend = 100, bool same_command = false) {
        if (!same_command) report_start(rep, RUN_UPDATE, 0, NSLOTS - 1, znkep);
        return znupd(znsn, znkep, tst, tend, rs.tznsn, rs.tznkep, fst, fend, rs.dataflg, rep);
    }
    int pairings(int i) const { return rep.slot[i].pairings; }
    // Every pairing of the last merge, over all slots.
    int all_pairings() const {
        int n = 0;
        for (const SlotReport& st : rep.slot) n += st.pairings;
        return n;
    }
    UpdReport rep;
};

bool same_kep(const kepfile& a, const kepfile& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(Znupd, PlaceholdersNeverPair) {
    // A cleared scratch window: every entry a placeholder, mask 0.
    clrzn(rs.tznsn, rs.tznkep, 0, 99);
    for (int j = 0; j < NSLOTS; j++) rs.dataflg[j] = 0;
    const struct {
        int slot;
        const char* name;
        bool skipped;
    } cases[] = {
        {7, "Sat07", true},                         // its own placeholder
        {3, "Sat07", true},                         // another slot's, as SORT leaves it: a placeholder all the same
        {42, "Sat42", true}, {42, "sat42", false},  // the skip compares exactly
        {12, "Sat99", true}, {12, "Sat7", false},  {12, "Sat077", false}, {12, "SatX7", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + " " + c.name);
        update[c.slot] = 7;
        name_slot(znsn, c.slot, c.name, "IDSAT07");
        kepfile before = znkep[c.slot];
        EXPECT_EQ(merge(c.slot, c.slot), 0);
        EXPECT_EQ(pairings(c.slot), 0);
        EXPECT_EQ(rep.slot[c.slot].skipped, c.skipped);
        EXPECT_EQ(update[c.slot], 7);
        EXPECT_TRUE(same_kep(znkep[c.slot], before));
        EXPECT_STREQ(znsn[c.slot].sid, "IDSAT07");
    }
}

TEST_F(Znupd, TrailingWhiteSpaceIsStrippedOnEveryTargetOfTheRange) {
    name_slot(znsn, 10, "ao-10   ", "0");
    name_slot(znsn, 11, "Sat11 \t", "0");  // stripped, then skipped as its own placeholder
    name_slot(znsn, 12, ".DOT\r\n", "0");  // stripped, then skipped
    name_slot(znsn, 13, "  \v\f", "0");    // stripped to empty
    name_slot(znsn, 14, "FO-29 ", "0");    // no source of that name
    name_slot(znsn, 15, "RS-15  ", "0");   // outside the range
    name_slot(rs.tznsn, 40, "AO-10", "1");
    name_slot(rs.tznsn, 41, "FO-29 ", "2");  // sources are compared unstripped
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
    EXPECT_STREQ(rs.tznsn[41].name, "FO-29 ");
    EXPECT_EQ(znkep[10].inc, rs.tznkep[40].inc);
}

TEST_F(Znupd, NameFillingItsFieldIsReadWithinTheField) {
    // No terminator in name or sid: the strip and the scans must stay in their fields.
    std::memcpy(znsn[20].name, "SATELLITE NAME  ", 16);
    std::memcpy(znsn[20].sid, "51234               ", 20);
    std::memcpy(znsn[21].name, "NEXT", 5);
    name_slot(rs.tznsn, 5, "satellite name", "");  // no id: pairs by name alone
    std::memcpy(rs.tznsn[9].sid, "51234               ", 20);
    merge(20, 20);
    EXPECT_EQ(pairings(20), 2);
    EXPECT_EQ(0, std::memcmp(znsn[20].name, "SATELLITE NAME\0\0", 16));
    EXPECT_EQ(0, std::memcmp(znsn[20].sid, "51234               ", 20));
    EXPECT_EQ(update[20], 143);
}

TEST_F(Znupd, DotAndEmptyNamesAreNeverPaired) {
    for (const char* name : {".AO-10", ".", ""}) {
        SCOPED_TRACE(name);
        name_slot(znsn, 30, name, "14129");
        name_slot(rs.tznsn, 0, name, "14129");
        kepfile before = znkep[30];
        EXPECT_EQ(merge(30, 30), 0);
        EXPECT_EQ(pairings(30), 0);
        EXPECT_EQ(update[30], 7);
        EXPECT_TRUE(same_kep(znkep[30], before));
    }
}

TEST_F(Znupd, CatalogueNumberPairing) {
    const struct {
        const char* target;
        const char* source;
        bool pairs;
    } cases[] = {
        {"IDSAT05", "IDSAT05", false},
        {"0", "0", false},
        {"-14129", "-14129", false},
        {"14129 Ele Set 123", "14129", true},
        {"14129 Ele Set 123", "  14129", true},
        {"14129", "14129 Ele Set 9", true},
        {"+14129", "14129", true},
        {"14129", "14130", false},
        {"14129", "IDSAT05", false},
        {"14129", "", false},
        {"", "", false},
        {"  14129xyz", "14129", true},
        // Alpha-5 numbers pair by their value.
        {"A0001 Ele Set 12", "A0001 Ele Set 999", true},
        {"Z9999", "  Z9999 Ele Set 1", true},
        {"A0001", "100001", true},
        {"A0001", "B0001", false},
        {"A0001", "00001", false},
        {"I0001", "I0001", false},
        {"A00012", "A00012", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " / " + c.source);
        update[50] = 7;
        name_slot(znsn, 50, "TARGET", c.target);
        znkep[50] = seeded_kep(1);
        name_slot(rs.tznsn, 77, "SOURCE", c.source);
        EXPECT_EQ(merge(50, 50), c.pairs ? 1 : 0);
        EXPECT_EQ(pairings(50), c.pairs ? 1 : 0);
        EXPECT_EQ(update[50], c.pairs ? 15 : 7);
        EXPECT_EQ(znkep[50].etime, c.pairs ? rs.tznkep[77].etime : seeded_kep(1).etime);
    }
}

// A number of 0 is no catalogue number: an entry numbered 00000 pairs by
// its name with a numbered slot, and a slot numbered 0 by its name too.
TEST_F(Znupd, NumberZeroIsNoNumberAndNamesPair) {
    const struct {
        const char* target;
        const char* source;
        bool pairs;
    } cases[] = {
        {"14129", "00000", true}, {"14129", "0 Ele Set 5", true}, {"00000", "14129", true},
        {"00000", "00000", true}, {"14129", "14130", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " / " + c.source);
        update[50] = 7;
        name_slot(znsn, 50, "AO-10", c.target);
        znkep[50] = seeded_kep(1);
        name_slot(rs.tznsn, 77, "AO-10", c.source);
        EXPECT_EQ(merge(50, 50), c.pairs ? 1 : 0);
        EXPECT_EQ(pairings(50), c.pairs ? 1 : 0);
        EXPECT_EQ(znkep[50].etime, c.pairs ? rs.tznkep[77].etime : seeded_kep(1).etime);
    }
}

// Which parts of the record a mask brings over.
struct MaskCase {
    uint16_t mask;
    bool sid, block, erev, blatlon, mode, freq, stype, mtype, unused1;
};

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
        // Paired by catalogue number, which needs no bit of the mask.
        name_slot(znsn, 60, "OSCAR", "22222");
        const kepfile t = seeded_kep(3);
        znkep[60] = t;
        std::memset(znkep[60].mode, 'X', sizeof znkep[60].mode);
        std::memset(znkep[60].freq, 'Y', sizeof znkep[60].freq);
        const kepfile tbefore = znkep[60];
        name_slot(rs.tznsn, 4, "oscar", "22222 Ele Set 4");
        rs.tznkep[4] = seeded_kep(4);
        const kepfile& s = rs.tznkep[4];
        rs.dataflg[4] = c.mask;
        update[60] = 7;
        merge(60, 60);
        // An entry that brings nothing is no pairing.
        bool copied = c.sid || c.block || c.erev || c.blatlon || c.mode || c.freq || c.stype || c.mtype;
        EXPECT_EQ(pairings(60), copied ? 1 : 0);
        EXPECT_STREQ(znsn[60].name, "OSCAR");  // never copied
        EXPECT_STREQ(znsn[60].sid, c.sid ? "22222 Ele Set 4" : "22222");
        EXPECT_EQ(update[60], copied ? 15 : 7);
        const kepfile& r = znkep[60];
        const kepfile& b = tbefore;
        for (int f = 0; f < 8; f++) {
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

TEST_F(Znupd, TwoEntriesOfTheSameNameBothCopyTheLaterWins) {
    name_slot(znsn, 8, "NOAA 15", "0");
    name_slot(rs.tznsn, 2, "NOAA 15", "1");
    name_slot(rs.tznsn, 6, "noaa 15", "2");
    rs.dataflg[2] = 0x07FF | 0x1000;  // only the first carries a mode
    rs.dataflg[6] = 0x07FF;
    EXPECT_EQ(merge(0, 99), 2);
    EXPECT_EQ(pairings(8), 2);
    EXPECT_EQ(update[8], 143);
    EXPECT_STREQ(znsn[8].sid, "2");
    EXPECT_EQ(znkep[8].etime, rs.tznkep[6].etime);
    EXPECT_EQ(znkep[8].erev, rs.tznkep[6].erev);
    EXPECT_STREQ(znkep[8].mode, "mode2002");
    EXPECT_EQ(znkep[8].blat, seeded_kep(1008).blat);
}

TEST_F(Znupd, NameAndIdMatchingDifferentEntries) {
    name_slot(znsn, 9, "AO-7", "7530");
    name_slot(rs.tznsn, 3, "ao-7", "");
    name_slot(rs.tznsn, 8, "OSCAR 7", "7530 Ele Set 1");
    rs.dataflg[3] = 0x07FF | 0x1000;
    rs.dataflg[8] = 0x07FF;
    EXPECT_EQ(merge(9, 9), 2);
    EXPECT_EQ(pairings(9), 2);
    EXPECT_EQ(update[9], 143);
    EXPECT_STREQ(znsn[9].sid, "7530 Ele Set 1");
    EXPECT_EQ(znkep[9].ma, rs.tznkep[8].ma);
    EXPECT_STREQ(znkep[9].mode, "mode2003");
    EXPECT_STREQ(znsn[9].name, "AO-7");
}

TEST_F(Znupd, IdFirstThenNameOfAnotherEntryConflicts) {
    name_slot(znsn, 9, "AO-7", "7530");
    name_slot(rs.tznsn, 3, "OSCAR 7", "7530");
    name_slot(rs.tznsn, 8, "AO-7", "");
    EXPECT_EQ(merge(9, 9), 2);
    EXPECT_EQ(update[9], 143);
    EXPECT_EQ(znkep[9].ma, rs.tznkep[8].ma);
}

TEST_F(Znupd, OneEntryMatchingByNameAndIdCountsOnce) {
    name_slot(znsn, 5, "UO-11", "14781");
    name_slot(rs.tznsn, 5, "UO-11", "14781 Ele Set 500");
    EXPECT_EQ(merge(0, 99), 1);
    EXPECT_EQ(all_pairings(), 1);
    EXPECT_EQ(update[5], 15);
    EXPECT_EQ(znkep[5].etime, rs.tznkep[5].etime);
    EXPECT_STREQ(znsn[5].sid, "14781 Ele Set 500");
}

TEST_F(Znupd, MarkFollowsTheCommandsPairingsNotTheMarkBefore) {
    for (uint16_t mark : std::initializer_list<uint16_t>{0, 15, 143}) {
        SCOPED_TRACE(mark);
        update[5] = mark;
        name_slot(znsn, 5, "UO-11", "0");
        znkep[5] = seeded_kep(1);
        name_slot(rs.tznsn, 5, "UO-11", "0");
        merge(5, 5);
        EXPECT_EQ(update[5], 15);
        update[5] = mark;
        merge(5, 5);  // the same entry again: nothing left to change
        EXPECT_EQ(update[5], 7);
    }
}

TEST_F(Znupd, PairedAgainInALaterCallConflicts) {
    name_slot(znsn, 33, "ISS", "25544");
    name_slot(rs.tznsn, 10, "ISS", "25544");
    EXPECT_EQ(merge(0, 99), 1);
    EXPECT_EQ(update[33], 15);
    name_slot(rs.tznsn, 10, "SRC10", "1");
    // Another object by the slot's name, without a number.
    name_slot(rs.tznsn, 90, "ISS", "");
    rs.tznkep[90] = seeded_kep(7000);
    EXPECT_EQ(merge(0, 99, 0, 100, true), 1);
    EXPECT_EQ(update[33], 143);
    EXPECT_EQ(znkep[33].raan, seeded_kep(7000).raan);
    name_slot(rs.tznsn, 90, "SRC90", "2");
    EXPECT_EQ(merge(0, 99, 0, 100, true), 0);
    EXPECT_EQ(update[33], 143);  // a conflict stays marked
    EXPECT_EQ(pairings(33), 2);
}

// A conflict is two pairings in one command that gave the slot different
// bytes: a set listed twice, in one window or in two, is none.
TEST_F(Znupd, ASetListedTwiceIsNoConflict) {
    const struct {
        const char* what;
        int second;    // the source entry of the second copy
        bool later;    // ... read in the next window
        bool differs;  // ... carries another mode than the first
        bool held;     // the slot held the set already
        int mark;
        SlotOutcome outcome;
    } cases[] = {
        {"twice in one window", 6, false, false, false, 15, SLOT_UPDATED},
        {"in two windows", 2, true, false, false, 15, SLOT_UPDATED},
        {"twice, and held already", 6, false, false, true, 7, SLOT_UNCHANGED},
        {"a second copy that differs", 6, false, true, false, 143, SLOT_CONFLICTING},
        {"a copy in the next window that differs", 2, true, true, false, 143, SLOT_CONFLICTING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        name_slot(znsn, 8, "NOAA 15", "25338");
        name_slot(rs.tznsn, 2, "NOAA 15", "25338 Ele Set 1");
        rs.dataflg[2] = 0x07FF | 0x1000;
        if (c.held) {
            // An earlier command brought it.
            merge(8, 8);
            update[8] = 7;
        }
        // The second copy: the same bytes as the first, or another mode;
        // in the same window, or where the first stood in the next.
        auto second_copy = [&] {
            rs.tznsn[c.second] = rs.tznsn[2];
            rs.tznkep[c.second] = rs.tznkep[2];
            rs.dataflg[c.second] = rs.dataflg[2];
            if (c.differs) std::snprintf(rs.tznkep[c.second].mode, sizeof rs.tznkep[c.second].mode, "%s", "other");
        };
        if (!c.later) second_copy();
        int changed = merge(8, 8);
        if (c.later) {
            second_copy();
            changed += merge(8, 8, 0, 100, true);
        }
        EXPECT_EQ(pairings(8), 2);
        EXPECT_EQ(update[8], c.mark);
        report_update(rep);
        EXPECT_EQ(rep.slot[8].outcome, c.outcome);
        EXPECT_EQ(changed, (c.held ? 0 : 1) + (c.differs ? 1 : 0));
    }
}

// The slot's report tells the newest of the older entries it kept out.
TEST_F(Znupd, TheNewestOlderEntryIsTheOneTold) {
    name_slot(znsn, 4, "AO-7", "7530");
    znkep[4].etime = 9000.0;
    const double epochs[] = {8005.0, 8050.0, 8020.0};
    for (int j = 0; j < 3; j++) {
        name_slot(rs.tznsn, 10 + j, "AO-7", "7530");
        rs.tznkep[10 + j].etime = epochs[j];
    }
    EXPECT_EQ(merge(4, 4), 0);
    EXPECT_EQ(pairings(4), 0);
    EXPECT_EQ(znkep[4].etime, 9000.0);
    EXPECT_DOUBLE_EQ(rep.slot[4].refused_epoch, 8050.0);
    report_update(rep);
    EXPECT_EQ(rep.slot[4].outcome, SLOT_OLDER_KEPT);
}

TEST_F(Znupd, RangesAreClamped) {
    name_slot(znsn, 0, "FIRST", "0");
    name_slot(znsn, 99, "LAST", "0");
    name_slot(rs.tznsn, 0, "LAST", "0");
    name_slot(rs.tznsn, 99, "FIRST", "0");
    const struct {
        int tst, tend, fst, fend, count;
    } cases[] = {
        {120, 150, 0, 100, 0}, {0, 99, 100, 150, 0}, {-5, 150, -3, 100, 2}, {20, 10, 0, 99, 0},
        {0, 99, 0, 98, 1},     {1, 99, 0, 99, 1},    {0, -1, 0, 99, 0},     {0, 99, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tst << ".." << c.tend << " from " << c.fst << ".." << c.fend);
        update[0] = update[99] = 7;
        merge(c.tst, c.tend, c.fst, c.fend);
        EXPECT_EQ(all_pairings(), c.count);
    }
}

}  // namespace

// One slot against a few bulletin entries: which pair, what the slot ends up
// holding, and how it is marked.
struct PairEntry {
    const char* name;
    const char* sid;
    uint16_t mask;
    double etime;
    const char* mode;  // also the frequency text
};

struct PairCase {
    const char* what;
    const char* name;
    const char* sid;
    double etime;
    std::vector<PairEntry> entries;
    int from;  // the entry whose elements the slot holds at the end, -1 its own
    int pairings;
    int mark;
    bool older;  // an older entry was refused
};

constexpr uint16_t NASA3 = DF_NASA3;                         // three-line set: with its name
constexpr uint16_t NASA2 = DF_NASA2;                         // two-line set: no name
constexpr uint16_t ELEMS_ONLY = DF_NASA3 & ~DF_SID;          // name and elements, no catalogue number
constexpr uint16_t MODE_FREQ = DF_NAME | DF_MODE | DF_FREQ;  // no epoch

TEST_F(Znupd, OneObjectPerSlotNeverOlderMarksTellWhatChanged) {
    const PairCase cases[] = {
        {"two-line sets name no slot",
         "?????",
         "",
         100,
         {{"?????", "11111", NASA2, 200, ""}, {"?????", "22222", NASA2, 300, ""}},
         -1,
         0,
         7,
         false},
        {"two-line sets pair by number only",
         "?????",
         "22222",
         100,
         {{"?????", "11111", NASA2, 200, ""}, {"?????", "22222", NASA2, 300, ""}},
         1,
         1,
         15,
         false},
        {"another object of the same name, after",
         "SL-8 R/B",
         "03230",
         100,
         {{"SL-8 R/B", "03230 Ele Set 999", NASA3, 200, ""}, {"SL-8 R/B", "15483 Ele Set 999", NASA3, 300, ""}},
         0,
         1,
         15,
         false},
        {"another object of the same name, before",
         "SL-8 R/B",
         "03230",
         100,
         {{"SL-8 R/B", "15483 Ele Set 999", NASA3, 300, ""}, {"sl-8 r/b", "03230 Ele Set 999", NASA3, 200, ""}},
         1,
         1,
         15,
         false},
        {"an entry without a number pairs by name",
         "AO-10",
         "14129",
         100,
         {{"ao-10", "", ELEMS_ONLY, 200, ""}},
         0,
         1,
         15,
         false},
        {"a slot without a number pairs by name",
         "AO-10",
         "",
         100,
         {{"AO-10", "14129", NASA3, 200, ""}},
         0,
         1,
         15,
         false},
        {"older: neither copied nor marked", "ISS", "25544", 500, {{"ISS", "25544", NASA3, 400, ""}}, -1, 0, 7, true},
        {"older by number alone", "ISS", "25544", 500, {{"ZARYA", "25544", NASA2, 499.5, ""}}, -1, 0, 7, true},
        {"a whole record that is older", "ISS", "25544", 500, {{"ISS", "25544", DF_ALL, 100, "B"}}, -1, 0, 7, true},
        {"newer", "ISS", "25544", 500, {{"ISS", "25544", NASA3, 501, ""}}, 0, 1, 15, false},
        {"two newer",
         "ISS",
         "25544",
         500,
         {{"ISS", "25544", NASA3, 501, ""}, {"ZARYA", "25544", NASA3, 502, ""}},
         1,
         2,
         15,
         false},
        {"two different sets of one epoch",
         "ISS",
         "25544",
         500,
         {{"ISS", "25544", NASA3, 501, ""}, {"ZARYA", "25544", NASA3, 501, ""}},
         1,
         2,
         143,
         false},
        {"an older one then a newer one",
         "ISS",
         "25544",
         500,
         {{"ISS", "25544", NASA3, 400, ""}, {"ISS", "25544", NASA3, 600, ""}},
         1,
         1,
         15,
         true},
        {"a newer one makes the next one older",
         "ISS",
         "25544",
         500,
         {{"ISS", "25544", NASA3, 600, ""}, {"ISS", "25544", NASA3, 550, ""}},
         0,
         1,
         15,
         true},
        {"mode and frequency without an epoch still copy",
         "AO-7",
         "07530",
         500,
         {{"AO-7", "", MODE_FREQ, 0, "Mode B"}},
         -1,
         1,
         15,
         false},
        {"a name alone brings nothing", "AO-7", "07530", 500, {{"AO-7", "", DF_NAME, 600, ""}}, -1, 0, 7, false},
        {"nor does an element set short of one element",
         "AO-7",
         "07530",
         500,
         {{"AO-7", "", ELEMS_ONLY & ~DF_MA, 600, ""}},
         -1,
         0,
         7,
         false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const int slot = 40;
        name_slot(znsn, slot, c.name, c.sid);
        znkep[slot] = seeded_kep(1);
        znkep[slot].etime = c.etime;
        const sat_name sn_before = znsn[slot];
        const kepfile kep_before = znkep[slot];
        for (size_t e = 0; e < c.entries.size(); e++) {
            const PairEntry& pe = c.entries[e];
            int j = 10 + static_cast<int>(e) * 7;
            name_slot(rs.tznsn, j, pe.name, pe.sid);
            rs.tznkep[j] = seeded_kep(100 + static_cast<int>(e));
            rs.tznkep[j].etime = pe.etime;
            std::snprintf(rs.tznkep[j].mode, sizeof rs.tznkep[j].mode, "%s", pe.mode);
            std::snprintf(rs.tznkep[j].freq, sizeof rs.tznkep[j].freq, "%s", pe.mode);
            rs.dataflg[j] = pe.mask;
        }
        int changed = merge(0, 99);
        EXPECT_EQ(pairings(slot), c.pairings);
        EXPECT_EQ(all_pairings(), c.pairings);
        EXPECT_EQ(update[slot], c.mark);
        EXPECT_EQ(rep.slot[slot].older, c.older);
        EXPECT_EQ(changed > 0, c.mark != 7);
        EXPECT_STREQ(znsn[slot].name, c.name);
        if (c.from < 0) {
            EXPECT_EQ(kep_bytes(znkep[slot]).substr(0, KO_MODE), kep_bytes(kep_before).substr(0, KO_MODE));
            if (c.pairings == 0) {
                EXPECT_EQ(sn_bytes(znsn[slot]), sn_bytes(sn_before));
                EXPECT_EQ(kep_bytes(znkep[slot]), kep_bytes(kep_before));
            }
        } else {
            int j = 10 + c.from * 7;
            EXPECT_EQ(znkep[slot].etime, rs.tznkep[j].etime);
            EXPECT_EQ(znkep[slot].inc, rs.tznkep[j].inc);
            if (c.entries[c.from].mask & 0x0002) {
                EXPECT_STREQ(znsn[slot].sid, rs.tznsn[j].sid);
            }
        }
        for (int i = 0; i < NSLOTS; i++) {
            if (i != slot) {
                EXPECT_EQ(update[i], 7) << i;
            }
        }
    }
}

TEST_F(Znupd, EqualEpochPairsAndChangesNothing) {
    // The slot holds exactly the set the bulletin gives again.
    name_slot(znsn, 12, "NOAA 19", "33591 Ele Set 999");
    znkep[12] = seeded_kep(5);
    name_slot(rs.tznsn, 3, "NOAA 19", "33591 Ele Set 999");
    rs.tznkep[3] = znkep[12];
    for (uint16_t mask : {uint16_t{DF_NASA3}, uint16_t{DF_ALL}}) {
        SCOPED_TRACE(mask);
        rs.dataflg[3] = mask;
        EXPECT_EQ(merge(0, 99), 0);
        EXPECT_EQ(pairings(12), 1);
        EXPECT_FALSE(rep.slot[12].changed);
        EXPECT_EQ(update[12], 7);
    }
    // The same mode text again changes nothing either.
    std::snprintf(znkep[12].mode, sizeof znkep[12].mode, "%s", "Mode B");
    std::memset(znkep[12].mode + 7, 0, sizeof znkep[12].mode - 7);
    std::snprintf(rs.tznkep[3].mode, sizeof rs.tznkep[3].mode, "%s", "Mode B");
    rs.dataflg[3] = DF_NAME | DF_MODE;
    EXPECT_EQ(merge(0, 99), 0);
    EXPECT_EQ(update[12], 7);
}

TEST_F(Znupd, SlotsNumberIsTheOneItHadWhenTheCommandBegan) {
    // A slot without a number takes one from its first pairing; in a later
    // window another object of its name still pairs, as in the same window.
    name_slot(znsn, 6, "SL-8 R/B", "");
    name_slot(rs.tznsn, 0, "SL-8 R/B", "03230 Ele Set 999");
    merge(0, 99);
    EXPECT_STREQ(znsn[6].sid, "03230 Ele Set 999");
    EXPECT_EQ(update[6], 15);
    name_slot(rs.tznsn, 0, "SRC00", "60000");
    name_slot(rs.tznsn, 1, "SL-8 R/B", "15483 Ele Set 999");
    rs.tznkep[1] = seeded_kep(3000);
    merge(0, 99, 0, 100, true);
    EXPECT_EQ(pairings(6), 2);
    EXPECT_EQ(update[6], 143);
}

TEST_F(Znupd, NasaBulletinReadAsTextChangesNothing) {
    const std::string path = std::string(ORBMEND_DATA_DIR) + "/sample-150.tle";
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr) << path;
    // The slots hold the bulletin's first 100 sets, as after a RELOAD.
    ASSERT_GE(read_window_into(rd_nasa, f, 0, rs, znsn, znkep), 0);
    std::rewind(f);
    clrzn(rs.tznsn, rs.tznkep, 0, 99);  // as every window begins
    rd_list(f, rs, 0);
    std::fclose(f);
    // Every line gives a name and nothing else: none is an entry, whatever
    // slot a name would meet.
    for (int j = 0; j < NSLOTS; j++) ASSERT_EQ(rs.dataflg[j], 0) << j;
    // A name alone, with its bit, would meet slots of the same name and still copy nothing.
    for (int j = 0; j < NSLOTS; j++) {
        std::memcpy(rs.tznsn[j].name, znsn[j].name, sizeof rs.tznsn[j].name);
        rs.dataflg[j] = 0x0001;
    }
    for (int i = 0; i < NSLOTS; i++) update[i] = 7;
    EXPECT_EQ(merge(0, 99), 0);
    EXPECT_EQ(all_pairings(), 0);
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(update[i], 7) << i;
}
