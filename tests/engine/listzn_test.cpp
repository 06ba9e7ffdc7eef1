/*
 * Checks the text that list_dump gives for a range of slots, comparing whole records character by
 * character and searching for single lines elsewhere. The fixture fills both tables with
 * placeholder slots before every test, and a test then overwrites just the fields it needs. The
 * age in the epoch line depends on the current time, so a test that checks it must call now_after
 * before it lists.
 */
#include "engine/listzn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "store/slots.h"
#include "support/harness.h"
#include "support/list_dump.h"

namespace {

constexpr int64_t UNIX_DAY = 4749;  // day number of 1970-01-01 00:00

// Fixes "now" at `days` after the day number `etime`.
void now_after(double etime, double days) {
    // Days become seconds since 1970, and the 0.5 makes the cast round to the nearest second
    // instead of cutting a fraction off. Epoch 11323.0 plus 40.5 days gives 6614.5 days, or
    // 571492800 seconds.
    clock_set_fixed(static_cast<int64_t>((etime + days - UNIX_DAY) * 86400.0 + 0.5));
}

class ListznTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        // The two tables have no initialiser, so this call gives them their first contents; tests
        // rely on the names and epoch it leaves, such as Sat07 and 11323.0.
        clrzn(sn, kep, 0, 99);
    }
    sat_name sn[NSLOTS];
    kepfile kep[NSLOTS];
};

TEST_F(ListznTest, PlaceholderSlot) {
    // The half day must vanish from the listing: 40.5 days old prints as 40.
    now_after(11323.0, 40.5);
    int count = 0;
    EXPECT_EQ(list_dump(sn, kep, 0, 0, &count),
              "\n"
              "Sat #0  Name: Sat00             Id: IDSAT00             \n"
              "Epoch: 01Jan1988 000000 (11323.00000000) 40 Days ***OLD***\n"
              "Inc: 102.0000  Raan: 180.0000 Ecc: 0.0003300 AP: 270.0000\n"
              "MA: 0.0000 MM: 12.00000000 Decay: 1.000000e-06 ERev: 33000\n"
              "Blat: 0.000000 Blon: 180.000000\n"
              "Mode: \n"
              "Freq: \n"
              "Stype: 1 Mtype: 1\n");
    EXPECT_EQ(count, 1);
}

TEST_F(ListznTest, SlotWithEveryFieldSet) {
    sat_name& s = sn[42];
    kepfile& k = kep[42];
    // 15 characters in a column of 16: one blank of padding and two of spacing stand before "Id:".
    std::snprintf(s.name, sizeof s.name, "%s", "ABCDEFGHIJKLMNO");
    std::snprintf(s.sid, sizeof s.sid, "%s", "14129 Ele Set 123");
    // The fraction .75 of a day is the 180000 in the expected epoch line.
    k.etime = 15705.75;
    k.inc = 26.8123;
    k.raan = 312.4567;
    k.ecc = 0.6012345;
    k.ap = 101.2345;
    k.ma = 300.5;
    k.mm = 2.05881234;
    k.decay = -3.5e-7;
    k.blat = 12.5;
    k.blon = -45.25;
    k.erev = 0;  // "%.0ld" prints no digit for 0
    std::snprintf(k.mode, sizeof k.mode, "%s", "B/J");
    std::snprintf(k.freq, sizeof k.freq, "%s", "145.810 MHz");
    k.stype = -2;
    k.mtype = 7;
    now_after(15705.75, 400.2);
    EXPECT_EQ(list_dump(sn, kep, 42, 42),
              "\n"
              "Sat #42  Name: ABCDEFGHIJKLMNO   Id: 14129 Ele Set 123   \n"
              "Epoch: 31Dec1999 180000 (15705.75000000) 400 Days ***VERY OLD***\n"
              "Inc: 26.8123  Raan: 312.4567 Ecc: 0.6012345 AP: 101.2345\n"
              "MA: 300.5000 MM: 2.05881234 Decay: -3.500000e-07 ERev: \n"
              "Blat: 12.500000 Blon: -45.250000\n"
              "Mode: B/J\n"
              "Freq: 145.810 MHz\n"
              "Stype: -2 Mtype: 7\n");
}

TEST_F(ListznTest, AgeAndItsFlag) {
    // The cases stand on both sides of each limit: 31.9 days has no flag and 32.0 is old, 365.5 is
    // old and 366.0 very old. An epoch in the future shows that the age rounds down, not towards
    // zero: -0.5 gives -1.
    const struct {
        double days;  // now minus the epoch
        const char* line;
    } cases[] = {
        {10.25, "10 Days \n"},
        {31.9, "31 Days \n"},
        {32.0, "32 Days ***OLD***\n"},
        {40.0, "40 Days ***OLD***\n"},
        {365.5, "365 Days ***OLD***\n"},
        {366.0, "366 Days ***VERY OLD***\n"},
        {400.0, "400 Days ***VERY OLD***\n"},
        {-0.5, "-1 Days \n"},
        {0.0, "0 Days \n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.days);
        now_after(11323.0, c.days);
        std::string text = list_dump(sn, kep, 7, 7);
        std::string prefix = "Epoch: 01Jan1988 000000 (11323.00000000) ";
        size_t at = text.find(prefix);
        ASSERT_NE(at, std::string::npos) << text;
        size_t from = at + prefix.size();
        // The piece compared includes the newline, so the blank left after "Days" when there is no
        // flag is checked too.
        EXPECT_EQ(text.substr(from, text.find('\n', from) + 1 - from), c.line);
    }
}

TEST_F(ListznTest, NameFillingItsFieldStopsAtTheFieldEnd) {
    std::memcpy(sn[3].name, "ABCDEFGHIJKLMNOP", 16);  // no terminator
    std::memcpy(sn[3].sid, "12345678901234567890", 20);
    std::memcpy(kep[3].mode, "MMMMMMMMMMMMMMMMMMMMMMMMM", 25);
    std::memcpy(kep[3].freq, std::string(50, 'F').c_str(), 50);
    // Nonzero filler, so that a read running into these bytes would show as extra letters before
    // the newline expected below.
    std::memset(kep[3].unused1, 'U', sizeof kep[3].unused1);
    std::string text = list_dump(sn, kep, 3, 3);
    EXPECT_NE(text.find("\nSat #3  Name: ABCDEFGHIJKLMNOP  Id: 12345678901234567890\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nMode: " + std::string(25, 'M') + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nFreq: " + std::string(50, 'F') + "\n"), std::string::npos) << text;
}

TEST_F(ListznTest, WithoutKepTableOnlyNumberAndName) {
    int count = 0;
    EXPECT_EQ(list_dump(sn, nullptr, 8, 9, &count),
              "\nSat #8  Name: Sat08             "
              "\nSat #9  Name: Sat09             ");
    EXPECT_EQ(count, 2);
}

TEST_F(ListznTest, WithoutNameTableNothing) {
    // Starts at a value no listing can give, so the 0 below proves that the count is written even
    // when nothing is listed.
    int count = -1;
    EXPECT_EQ(list_dump(nullptr, kep, 0, 99, &count), "");
    EXPECT_EQ(count, 0);
}

TEST_F(ListznTest, RangeIsClampedToTheSlots) {
    // A range wholly outside the slots lists nothing: -3..-1 must not shrink to slot 0, nor
    // 150..200 to slot 99.
    const struct {
        int st, end;
        int first, count;
    } cases[] = {
        {-5, 2, 0, 3}, {98, 150, 98, 2}, {150, 200, 0, 0}, {0, 99, 0, 100}, {-3, -1, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.st << ".." << c.end);
        int count = -1;
        std::string text = list_dump(sn, kep, c.st, c.end, &count);
        EXPECT_EQ(count, c.count);
        std::vector<int> expected, got;
        for (int i = c.first; i < c.first + c.count; i++) expected.push_back(i);
        // Slot numbers are read back from the record headings; 6 is the length of the text
        // searched for, and at++ steps past a match so that it is not found again.
        for (size_t at = 0; (at = text.find("\nSat #", at)) != std::string::npos; at++)
            got.push_back(std::atoi(text.c_str() + at + 6));
        EXPECT_EQ(got, expected);
    }
}

}  // namespace
