/*
 * Feeds texts of labelled values to rd_list and checks what arrives in the scratch: names and ids
 * in tznsn, elements in tznkep, and in dataflg one mask per slot with a bit for each field found.
 * A call fills one window of 100 slots starting at entry off, and returns 1 when entries lie
 * beyond it, otherwise 0. The "#" numbers in the headers place the entries unless igflag is set,
 * when they are placed in file order. The fixture fills the slots with placeholders before a test,
 * and tests that loop over cases call SetUp again, since a read leaves standing what it does not
 * overwrite.
 */
#include "readers/rd_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "readers/daynum.h"
#include "readers/scratch.h"
#include "readers/textfile.h"
#include "store/slots.h"
#include "support/harness.h"
#include "support/kep_near.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

class RdList : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        rs.igflag = 0;
        clrzn(rs.tznsn, rs.tznkep, 0, 99);
        // The masks start as nonzero rubbish, so a read that fails to clear the slots it leaves
        // empty is caught by filled().
        std::memset(rs.dataflg, 0xAB, sizeof rs.dataflg);
    }
    void TearDown() override { rs.igflag = 0; }
    // Only the text changes between two reads in one test: the slots keep the names and elements
    // of the read before, and some tests rely on that.
    int read(const std::string& text, int off) {
        TextFile f(text);
        return rd_list(f.chan(), rs, off);
    }
    static int filled() {
        int n = 0;
        for (int k = 0; k < NSLOTS; k++) n += rs.dataflg[k] != 0;
        return n;
    }
};

// A complete entry of twelve lines. It sets eleven bits, 0x07FF, because the element set number
// has no bit of its own and becomes part of the id.
const char* const ALPHA =
    "Satellite: ALPHA-1\n"
    "Catalog number: 12345\n"
    "Epoch time: 88123.45678901\n"
    "Element set: 678\n"
    "Inclination: 57.1234 deg\n"
    "RA of node: 123.4567 deg\n"
    "Eccentricity: 0.0012345\n"
    "Arg of perigee: 234.5678 deg\n"
    "Mean anomaly: 125.6789 deg\n"
    "Mean motion: 14.23456789 rev/day\n"
    "Decay rate: 1.2e-06 rev/day^2\n"
    "Epoch rev: 4321\n";

// One slot as LIST writes it to the list file.
std::string listing(int i, const sat_name& sn, const kepfile& k) {
    char date[81], out[1024];
    strdate(date, k.etime);
    // The age depends on the clock, so a test that compares listings fixes the clock first.
    double age = std::floor(curtime() - k.etime);
    std::snprintf(out, sizeof out,
                  "\nSat #%d  Name: %-16s  Id: %-20s\nEpoch: %s (%.8lf) %.0lf Days %s\n"
                  "Inc: %.4lf  Raan: %.4lf Ecc: %.7lf AP: %.4lf\nMA: %.4lf MM: %.8lf Decay: %le ERev: %.0ld\n"
                  "Blat: %lf Blon: %lf\nMode: %s\nFreq: %s\nStype: %d Mtype: %d\n",
                  i, sn.name, sn.sid, date, k.etime, age, age > 365 ? "***VERY OLD***" : "", k.inc, k.raan, k.ecc, k.ap,
                  k.ma, k.mm, k.decay, static_cast<long>(k.erev), k.blat, k.blon, k.mode, k.freq, k.stype, k.mtype);
    return out;
}

// Slot i of a listing: distinct values in every field.
void sample_slot(int i, sat_name& sn, kepfile& k) {
    std::snprintf(sn.name, sizeof sn.name, "%s", ("SAT " + std::to_string(i)).c_str());
    std::snprintf(sn.sid, sizeof sn.sid, "%s", (std::to_string(10000 + i) + " Ele Set " + std::to_string(i)).c_str());
    // Half days are exact in binary and in the eight decimals printed, so the epoch can be
    // compared without a tolerance.
    k.etime = 20000.5 + i;
    k.inc = 10.25 + i;
    k.raan = 20.5 + i;
    k.ecc = 0.0001 * (i + 1);
    k.ap = 30.75 + i;
    k.ma = 40.125 + i;
    k.mm = 1.5 + i * 0.01;
    k.decay = 1e-6 * (i + 1);
    k.blat = -1.5 - i;
    k.blon = 100.25 + i;
    k.erev = 1000 + i;
    std::snprintf(k.mode, sizeof k.mode, "%s", ("mode " + std::to_string(i)).c_str());
    std::snprintf(k.freq, sizeof k.freq, "%s", (std::to_string(400 + i) + ".125 MHz").c_str());
    // Starting at 2 and 3 keeps these apart from the placeholder 1 that both fields hold before a
    // read.
    k.stype = static_cast<int16_t>(i + 2);
    k.mtype = static_cast<int16_t>(i + 3);
}

TEST_F(RdList, EmptyAndBlankFiles) {
    EXPECT_EQ(read("", 0), 0);
    EXPECT_EQ(filled(), 0);
    // The masks are made nonzero again by hand, since the read above has already cleared them.
    std::memset(rs.dataflg, 1, sizeof rs.dataflg);
    EXPECT_EQ(read("\n   \n\t\r\n\n", 0), 0);
    EXPECT_EQ(filled(), 0);
}

TEST_F(RdList, OnePairToALine) {
    EXPECT_EQ(read(ALPHA, 0), 0);
    // Bits 0 to 10 are, in order, name, id, epoch, inclination, node, eccentricity, argument of
    // perigee, mean anomaly, mean motion, decay and epoch revolution.
    EXPECT_EQ(rs.dataflg[0], 0x07FF);
    EXPECT_STREQ(rs.tznsn[0].name, "ALPHA-1");
    EXPECT_STREQ(rs.tznsn[0].sid, "12345 Ele Set 678");
    double epoch;
    epochdate("88123.45678901", &epoch);
    const kepfile& k = rs.tznkep[0];
    EXPECT_DOUBLE_EQ(k.etime, epoch);
    EXPECT_DOUBLE_EQ(k.inc, 57.1234);
    EXPECT_DOUBLE_EQ(k.raan, 123.4567);
    EXPECT_DOUBLE_EQ(k.ecc, 0.0012345);
    EXPECT_DOUBLE_EQ(k.ap, 234.5678);
    EXPECT_DOUBLE_EQ(k.ma, 125.6789);
    EXPECT_DOUBLE_EQ(k.mm, 14.23456789);
    EXPECT_DOUBLE_EQ(k.decay, 1.2e-06);
    EXPECT_EQ(k.erev, 4321);
    // The text gives no Blon, so the placeholder 180 from clrzn is still there.
    EXPECT_DOUBLE_EQ(k.blon, 180.0);
    EXPECT_EQ(filled(), 1);
}

TEST_F(RdList, ChecksumLineKeepsTheCatalogueNumber) {
    // The checksum line comes last and must not put 298 in the place of the id already read.
    EXPECT_EQ(read(std::string(ALPHA) + "Checksum:          298\n", 0), 0);
    EXPECT_STREQ(rs.tznsn[0].sid, "12345 Ele Set 678");
    EXPECT_EQ(rs.dataflg[0], 0x07FF);
    // A Comment line, unlike a Checksum line, does give the id: 777 is stored and the mask 0x0003
    // has the bits of name and id.
    EXPECT_EQ(read("Sat: A\nComment: 777\n", 0), 0);
    EXPECT_STREQ(rs.tznsn[0].sid, "777");
    EXPECT_EQ(rs.dataflg[0], 0x0003);
}

// What a listing prints of the sample slots; their epochs, half days, come back exactly.
constexpr KepNear LISTED = {.etime = 0,
                            .angle = 5e-5,
                            .ecc = 5e-8,
                            .mm = 5e-9,
                            .decay = 1e-12,
                            .decay_part = 0,
                            .keyword_fields = true,
                            .blat_blon = 1e-6};

TEST_F(RdList, ListingsReadBackByTheirNumbers) {
    // The listing prints each epoch's age, so the fixed clock makes the text the same on every
    // run.
    clock_set_fixed(0);
    sat_name sn[NSLOTS];
    kepfile kp[NSLOTS];
    std::memset(sn, 0, sizeof sn);
    std::memset(kp, 0, sizeof kp);
    std::string text;
    // Listed backwards, so that only the numbers put them in place.
    for (int i = NSLOTS - 1; i >= 0; i--) {
        sample_slot(i, sn[i], kp[i]);
        text += listing(i, sn[i], kp[i]);
    }
    EXPECT_EQ(read(text, 0), 0);
    for (int i = 0; i < NSLOTS; i++) {
        SCOPED_TRACE(i);
        // The listing prints all sixteen fields, so every bit of the mask is set.
        ASSERT_EQ(rs.dataflg[i], 0xFFFF);
        EXPECT_STREQ(rs.tznsn[i].name, sn[i].name);
        EXPECT_STREQ(rs.tznsn[i].sid, sn[i].sid);
        // The tolerances for angles, eccentricity and mean motion are half a unit of the last
        // digit printed: four decimals allow 5e-5, seven 5e-8 and eight 5e-9.
        expect_kep_near(rs.tznkep[i], kp[i], LISTED);
    }

    // With igflag set the "#" numbers no longer place the entries. The text begins with number 99,
    // so that one comes to slot 0 and slot k holds sample 99 - k.
    rs.igflag = 1;
    EXPECT_EQ(read(text, 0), 0);
    for (int k = 0; k < NSLOTS; k++) {
        ASSERT_EQ(rs.dataflg[k], 0xFFFF);
        ASSERT_STREQ(rs.tznsn[k].name, sn[NSLOTS - 1 - k].name);
    }
}

// Makes n entries without "#" numbers, named S and their index. The inclination line gives each of
// them an element as well as a name.
std::string headers(int n, int first = 0) {
    std::string s;
    for (int i = first; i < first + n; i++)
        s += "Satellite: S" + std::to_string(i) + "\nInclination: " + std::to_string(i) + "\n";
    return s;
}

TEST_F(RdList, Windows) {
    // first_slot and count tell which slots must be filled, and first_entry the number in the
    // first one's name. Entry 250 read at offset 0 stores nothing but returns 1; at offset 200 it
    // comes to slot 50. Headers without a number count on from the last one: after "#98" the next
    // three are 99, 100 and 101, so two entries fit the first window and the result is 1.
    const struct {
        std::string text;
        int off;
        int result;
        int first_slot;
        int count;
        int first_entry;
    } cases[] = {
        {headers(150), 0, 1, 0, 100, 0},
        {headers(150), 100, 0, 0, 50, 100},
        {headers(100), 0, 0, 0, 100, 0},
        {headers(150), 200, 0, 0, 0, 0},
        {"Sat #250 Name: X\nInc: 250\n", 0, 1, 0, 0, 0},
        {"Sat #250 Name: S250\nInc: 250\n", 200, 0, 50, 1, 250},
        {"Sat #3 Name: S3\nInc: 3\n" + headers(2, 4), 0, 0, 3, 3, 3},
        {"Sat #98 Name: S98\nInc: 98\n" + headers(3, 99), 0, 1, 98, 2, 98},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.substr(0, 20) << " at " << c.off);
        // The framework runs SetUp once for the whole test, so each case calls it to be rid of the
        // names and masks of the case before.
        SetUp();
        EXPECT_EQ(read(c.text, c.off), c.result);
        EXPECT_EQ(filled(), c.count);
        for (int k = 0; k < c.count; k++) {
            int slot = c.first_slot + k;
            ASSERT_NE(rs.dataflg[slot], 0);
            ASSERT_EQ(rs.tznsn[slot].name, numbered("S", c.first_entry + k));
        }
    }
}

TEST_F(RdList, RepeatedNumbersShareASlot) {
    EXPECT_EQ(read("Sat #5 Name: FIRST\nInc: 1\nRaan: 2\nSat #5 Name: SECOND\nInc: 3\nSat #6\nEcc: 0.5\n", 0), 0);
    EXPECT_STREQ(rs.tznsn[5].name, "SECOND");
    EXPECT_DOUBLE_EQ(rs.tznkep[5].inc, 3);
    // The second entry 5 gives no node, and the 2 from the first one stays.
    EXPECT_DOUBLE_EQ(rs.tznkep[5].raan, 2);
    // The mask gathers the fields of both entries: name 0x0001, inclination 0x0008 and node
    // 0x0010.
    EXPECT_EQ(rs.dataflg[5], 0x0019);
    EXPECT_EQ(rs.dataflg[6], 0x0020);
    EXPECT_EQ(filled(), 2);
    // With igflag the numbers count on from entry 0.
    rs.igflag = 1;
    EXPECT_EQ(read("Sat #5 Name: FIRST Inc: 1\nSat #5 Name: SECOND Inc: 2\nSat #0 Name: THIRD Inc: 3\n", 0), 0);
    EXPECT_STREQ(rs.tznsn[0].name, "FIRST");
    EXPECT_STREQ(rs.tznsn[1].name, "SECOND");
    EXPECT_STREQ(rs.tznsn[2].name, "THIRD");
}

TEST_F(RdList, HeaderNumbers) {
    // A slot of -1 means that no entry falls in the window. The mask is 0x0008 for the inclination
    // alone and 0x0009 when the header also gave a name. Numbers above 32767 are held at 32767,
    // which is slot 67 of the window at 32700. The window at 32667 ends with entry 32766, so the
    // same number lies just past it and the result is 1.
    const struct {
        const char* header;
        int off;
        int slot;
        int result;
        uint16_t mask;
    } cases[] = {
        {"SAT #7", 0, 7, 0, 0x0008},
        {"sat#  12 Name: S", 0, 12, 0, 0x0009},
        {"Sat #", 0, 0, 0, 0x0008},
        // Only white space and digits are passed over after the "#"; the rest
        // is the entry's name.
        {"Sat #x", 0, 0, 0, 0x0009},
        {"Sat #-5", 0, 0, 0, 0x0009},
        {"Sat #+5", 0, 5, 0, 0x0009},
        {"Sat #32767", 32700, 67, 0, 0x0008},
        {"Sat #32768", 32700, 67, 0, 0x0008},
        {"Sat #4000000000", 32700, 67, 0, 0x0008},
        {"Sat #99999999999999999999999", 32700, 67, 0, 0x0008},
        {"Sat #99999999999999999999999", 0, -1, 1, 0},
        {"Sat #32767", 32667, -1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        SetUp();
        EXPECT_EQ(read(std::string(c.header) + "\nInc: 1\n", c.off), c.result);
        // The slots around the expected one are checked too, and must be empty.
        for (int k = 0; k < NSLOTS; k++) ASSERT_EQ(rs.dataflg[k], k == c.slot ? c.mask : 0) << k;
    }
    EXPECT_EQ(read("Sat #-5\nInc: 1\n", 0), 0);
    EXPECT_STREQ(rs.tznsn[0].name, "-5");
}

TEST_F(RdList, WindowLoopEndsOnHugeNumbers) {
    // As UPDATE reads: windows from 0 on until the reader reports no more.
    TextFile f("Sat #4000000000\nInc: 1\nSat\nInc: 2\nSat #-9\nInc: 3\n");
    int off = 0, windows = 0, r;
    do {
        r = rd_list(f.chan(), rs, off);
        if (off == 0) {
            // The minus sign is no digit, so this header has number 0 and the name "-9".
            EXPECT_EQ(rs.dataflg[0], 0x0009);  // the "#-9" entry
        }
        off += 100;
        // The bound ends the test if the reader never stops reporting more.
        windows++;
    } while (r != 0 && windows < 1000);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(windows, 328);  // the last window holds entries 32700 to 32799
    // 4000000000 is held at 32767, slot 67 of the last window. The plain "Sat" after it counts on
    // to 32768, slot 68.
    EXPECT_DOUBLE_EQ(rs.tznkep[67].inc, 1);
    EXPECT_DOUBLE_EQ(rs.tznkep[68].inc, 2);
}

TEST_F(RdList, MoreEntriesThanSixteenBitsCount) {
    std::string text;
    const int n = 33000;
    for (int i = 0; i < n; i++) text += "Satellite: S" + std::to_string(i) + "\nInc: 1\n";
    for (int off : {0, 32700, 32800, 32900}) {
        SCOPED_TRACE(off);
        // The window at 32900 ends exactly with the last of the 33000 entries, so it is the one
        // that reports no more.
        EXPECT_EQ(read(text, off), off + 100 < n ? 1 : 0);
        for (int k = 0; k < NSLOTS; k++) ASSERT_EQ(rs.tznsn[k].name, numbered("S", off + k));
    }
    // Numbering counts on past the highest "#" number.
    EXPECT_EQ(read("Sat #32767\nInc: 1\n" + headers(300), 33000), 0);
    EXPECT_EQ(std::string(rs.tznsn[0].name), "S232");
    EXPECT_EQ(std::string(rs.tznsn[67].name), "S299");
    EXPECT_EQ(filled(), 68);
}

TEST_F(RdList, BlatAndBlon) {
    EXPECT_EQ(read("Sat: A\nBlat: 1.5 Blon: 170.0", 0), 0);
    // Bit 0x0800 stands for Blat and Blon together. The text has no newline at its end, and the
    // last value must still be read.
    EXPECT_EQ(rs.dataflg[0], 0x0801);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].blat, 1.5);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].blon, 170.0);
    EXPECT_EQ(read("Sat: A\nBlat: 2.5\nBlon: 160.0\nInc: 1\n", 0), 0);
    // On lines of their own both values are stored, but their common bit stays clear: 0x0009 is
    // name and inclination.
    EXPECT_EQ(rs.dataflg[0], 0x0009);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].blat, 2.5);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].blon, 160.0);
    // On one line the pair may come in either order, and the line is read on to the epoch, bit
    // 0x0004.
    EXPECT_EQ(read("Sat: A\nBlon: 1 Blat: 2 Epoch: 88001\n", 0), 0);
    EXPECT_EQ(rs.dataflg[0], 0x0805);
}

TEST_F(RdList, Beacon) {
    EXPECT_EQ(read("Sat: A\nBeacon: 146.123 MHz\n", 0), 0);
    // The text is cut at the unit, which a Z replaces. Mode and Mtype are then set as well, so the
    // mask has their bits 0x1000 and 0x8000 beside 0x2000 for the frequency.
    EXPECT_STREQ(rs.tznkep[0].freq, "146.123Z");
    EXPECT_STREQ(rs.tznkep[0].mode, "ZZZZZZZ");
    EXPECT_EQ(rs.tznkep[0].mtype, 1);
    EXPECT_EQ(rs.dataflg[0], 0xB001);

    SetUp();
    // The placeholder is 1, the value a beacon with a unit stores, so another value is needed to
    // see that a beacon without one leaves the field alone.
    rs.tznkep[0].mtype = 5;
    EXPECT_EQ(read("Sat: A\nBeacon: 146.123\n", 0), 0);
    EXPECT_STREQ(rs.tznkep[0].freq, "146.123");
    EXPECT_STREQ(rs.tznkep[0].mode, "");
    EXPECT_EQ(rs.tznkep[0].mtype, 5);
    EXPECT_EQ(rs.dataflg[0], 0x2001);

    // The cut ends the line: a keyword after it is not read.
    EXPECT_EQ(read("Sat: A\nBeacon: 145.9 MHz Inc: 5\n", 0), 0);
    EXPECT_STREQ(rs.tznkep[0].freq, "145.9Z");
    EXPECT_EQ(rs.dataflg[0], 0xB001);
}

TEST_F(RdList, ElementSetSuffix) {
    // An id has room for 19 characters, and " Ele Set " takes nine of them. After 123456789 one
    // digit is left, so 56 becomes 5. After ten characters no digit would fit, and the suffix is
    // left out whole. A second element set replaces the first, and a new id drops the suffix.
    // Without an id the suffix joins the placeholder IDSAT00.
    const struct {
        const char* text;
        const char* sid;
    } cases[] = {
        {"Sat: A\nCatalog number: 12345\nElement set: 678\n", "12345 Ele Set 678"},
        {"Sat: A\nCatalog number: 12345\nElement set: 678\nElement set: 9\n", "12345 Ele Set 9"},
        {"Sat: A\nElement set: 98765\n", "IDSAT00 Ele Set 987"},
        {"Sat: A\nId: 1234567890\nElement set: 5\n", "1234567890"},
        {"Sat: A\nId: 123456789\nElement set: 56\n", "123456789 Ele Set 5"},
        {"Sat: A\nId: 12345678901234567890\nElement set: 5\n", "1234567890123456789"},
        {"Sat: A\nCatalog number: 1\nElement set: 123456789012 Inc: 4\n", "1 Ele Set 123456789"},
        {"Sat: A\nId: 12\nElement set: 3 Id: 77\n", "77"},
        // Alpha-5 numbers keep their text.
        {"Sat: A\nCatalog number: A0001\nElement set: 999\n", "A0001 Ele Set 999"},
        {"Sat: A\nCatalog number: Z9999\nElement set: 12\n", "Z9999 Ele Set 12"},
    };
    // Complete element sets, so that the suffix stays.
    const std::string elements = "Epoch: 88001\nInc: 1 Raan: 2 Ecc: 0.1 AP: 3 MA: 4 ERev: 5\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        read(c.text + elements, 0);
        // These seven bits are epoch, inclination, node, eccentricity, perigee, mean anomaly and
        // epoch revolution. Mean motion and decay are not given here, and the suffix stays all the
        // same.
        EXPECT_EQ(rs.dataflg[0] & 0x04FC, 0x04FC);
        EXPECT_STREQ(rs.tznsn[0].sid, c.sid);
        // strnlen stops at the end of the array, so an id without a terminator fails here and is
        // not read past its end.
        EXPECT_LE(strnlen(rs.tznsn[0].sid, sizeof rs.tznsn[0].sid), 19u);
    }
}

TEST_F(RdList, IncompleteEntriesLoseTheSuffix) {
    // With the inclination as its only element the entry is incomplete. That is known only when
    // the entry ends, so the suffix has to be taken off again at the next header or at the end of
    // the file.
    std::string incomplete = "Satellite: A\nCatalog number: 12345\nElement set: 678\nInclination: 5\n";
    EXPECT_EQ(read(incomplete + ALPHA, 0), 0);
    EXPECT_STREQ(rs.tznsn[0].sid, "12345");
    EXPECT_STREQ(rs.tznsn[1].sid, "12345 Ele Set 678");
    // The last entry of the file too.
    EXPECT_EQ(read(std::string(ALPHA) + incomplete, 0), 0);
    EXPECT_STREQ(rs.tznsn[0].sid, "12345 Ele Set 678");
    EXPECT_STREQ(rs.tznsn[1].sid, "12345");
    // The entry before a header past the window, also when reading stops
    // there because the entries are numbered in file order.
    for (int ig : {0, 1}) {
        SetUp();
        // This must follow SetUp, which sets igflag back to 0.
        rs.igflag = ig;
        // The first incomplete entry is number 99, the last of the window, and the second is
        // number 100, whose header ends it.
        EXPECT_EQ(read(headers(99) + incomplete + incomplete, 0), 1);
        EXPECT_STREQ(rs.tznsn[99].sid, "12345");
        EXPECT_STREQ(rs.tznsn[99].name, "A");
        EXPECT_EQ(filled(), 100);
    }
}

TEST_F(RdList, TextValues) {
    // A longer name is put there first, so that any of its characters left behind by the shorter
    // AO would show.
    std::snprintf(rs.tznsn[0].name, sizeof rs.tznsn[0].name, "LONGERNAMEXXXXX");
    // Each entry with an element, so that it is one before any header.
    EXPECT_EQ(read("Name: AO  Id: 12345\n  Inc: 1\n", 0), 0);
    EXPECT_STREQ(rs.tznsn[0].name, "AO");
    EXPECT_STREQ(rs.tznsn[0].sid, "12345");
    EXPECT_EQ(rs.dataflg[0], 0x000B);

    // A keyword directly after Name: leaves no value. The name AO from the read before stays, yet
    // its bit is set.
    EXPECT_EQ(read("Name: Id: 7\n  Inc: 1\n", 0), 0);
    EXPECT_STREQ(rs.tznsn[0].name, "AO");
    EXPECT_EQ(rs.dataflg[0], 0x000B);

    // With nothing after it on the line, Name: does store an empty name.
    EXPECT_EQ(read("Name:\n  Inc: 1\n", 0), 0);
    EXPECT_STREQ(rs.tznsn[0].name, "");
    EXPECT_EQ(rs.dataflg[0], 0x0009);

    EXPECT_EQ(read("Satellite: A NAME OF MORE THAN FIFTEEN\nMode: " + std::string(40, 'm') +
                       "\nFreq: " + std::string(60, 'f') + "\nId: " + std::string(30, '9') + "\n",
                   0),
              0);
    // Fifteen characters are kept, the last of them a blank that is then stripped, which leaves
    // fourteen.
    EXPECT_STREQ(rs.tznsn[0].name, "A NAME OF MORE");
    EXPECT_EQ(std::string(rs.tznkep[0].mode), std::string(24, 'm'));
    EXPECT_EQ(std::string(rs.tznkep[0].freq), std::string(49, 'f'));
    EXPECT_EQ(std::string(rs.tznsn[0].sid), std::string(19, '9'));
    EXPECT_EQ(rs.dataflg[0], 0x3003);
}

TEST_F(RdList, Epochs) {
    EXPECT_EQ(read("Sat: A\nEpoch: 88001.0 Inc: 20\n", 0), 0);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].etime, 11323.0);
    // After an epoch in year and day form the rest of the line is not read: the inclination keeps
    // its placeholder 102 and has no bit in the mask.
    EXPECT_DOUBLE_EQ(rs.tznkep[0].inc, 102.0);
    EXPECT_EQ(rs.dataflg[0], 0x0005);

    // A number in brackets is taken as the day number itself, and the line is read on after it.
    EXPECT_EQ(read("Sat: A\nEpoch: x (11323.5) Inc: 20\n", 0), 0);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].etime, 11323.5);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].inc, 20.0);
    EXPECT_EQ(rs.dataflg[0], 0x000D);

    EXPECT_EQ(read("Sat: A\nEpoch: 01Jan1988 000000 (11323.00000000) 12 Days ***VERY OLD***\n", 0), 0);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].etime, 11323.0);
}

TEST_F(RdList, LinesBeforeTheFirstHeader) {
    // ALPHA-1 and BETA-2 begin entries because they stand before any header, each with an element
    // on the next line. DELTA and EPSILON come after one, so they rename GAMMA's entry, and the
    // last name wins.
    EXPECT_EQ(read("ALPHA-1\n  Inclination: 57.1\nBETA-2\n  Ecc: 0.1\nSatellite: GAMMA\n  DELTA\nEPSILON\nInc: 3\n", 0),
              0);
    EXPECT_STREQ(rs.tznsn[0].name, "ALPHA-1");
    EXPECT_DOUBLE_EQ(rs.tznkep[0].inc, 57.1);
    EXPECT_EQ(rs.dataflg[0], 0x0009);
    EXPECT_STREQ(rs.tznsn[1].name, "BETA-2");
    EXPECT_EQ(rs.dataflg[1], 0x0021);
    // After a header only headers begin entries; lines without a colon rename.
    EXPECT_STREQ(rs.tznsn[2].name, "EPSILON");
    EXPECT_EQ(filled(), 3);
}

TEST_F(RdList, NumbersWithoutDigits) {
    // A value without digits is stored as 0 and still sets its bit. Stype has sixteen bits, so
    // 65537 wraps round to 1.
    EXPECT_EQ(read("Sat: A\nInclination: none\nERev: x\nStype: 65537\nMtype: -1\n", 0), 0);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].inc, 0.0);
    EXPECT_EQ(rs.tznkep[0].erev, 0);
    EXPECT_EQ(rs.tznkep[0].stype, 1);
    EXPECT_EQ(rs.tznkep[0].mtype, -1);
    EXPECT_EQ(rs.dataflg[0], 0xC409);
}

TEST_F(RdList, RealsAreDecimalNumbersOnly) {
    // Words and hexadecimal digits after a value are no number of their own.
    EXPECT_EQ(read("Sat: A\nInc: inf\nRaan: 0x1p4\nEcc: nan\nAP: Infinity\nMA: -0x10\nMM: .5e1x\n", 0), 0);
    const kepfile& k = rs.tznkep[0];
    EXPECT_DOUBLE_EQ(k.inc, 0.0);
    EXPECT_DOUBLE_EQ(k.raan, 0.0);
    EXPECT_DOUBLE_EQ(k.ecc, 0.0);
    EXPECT_DOUBLE_EQ(k.ap, 0.0);
    EXPECT_DOUBLE_EQ(k.ma, 0.0);
    EXPECT_DOUBLE_EQ(k.mm, 5.0);
    EXPECT_EQ(rs.dataflg[0], 0x01F9);
    EXPECT_EQ(read("Sat: A\nEpoch: x (nan) Blat: 0x8 Blon: INF\n", 0), 0);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].etime, 0.0);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].blat, 0.0);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].blon, 0.0);
}

TEST_F(RdList, LongLinesGoOnAsTheNextLine) {
    // 80 characters, then the rest is a line of its own.
    std::string l = "Sat: A" + std::string(74, ' ') + "Inc: 5\n";
    EXPECT_EQ(read(l, 0), 0);
    EXPECT_DOUBLE_EQ(rs.tznkep[0].inc, 5.0);
    EXPECT_STREQ(rs.tznsn[0].name, "A");
}

}  // namespace
