/*
 * Checks the conversions between epoch texts, day numbers and printed dates, on a scale where 1
 * January 1957 is day 1 and the fraction is the time of day. Epoch texts pass through epochdate to
 * a day number and mostly on through strdate to a date, so one case can test both steps. The
 * expected values come from fixed tables and from the standard library's calendar. The clock is
 * shared program state, so a test that fixes it relies on the fixture to release it.
 */
#include "readers/daynum.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "support/harness.h"

namespace {

class Daynum : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    // A fixed clock would otherwise stay in force for the next test in the process.
    void TearDown() override { clock_use_system(); }
};

std::string date_of(double day) {
    char out[81];
    // The fill makes a byte that strdate leaves unwritten show as an 'x' instead of passing as a
    // chance zero.
    std::memset(out, 'x', sizeof out);
    strdate(out, day);
    return out;
}

TEST_F(Daynum, CurtimeFollowsTheClock) {
    clock_set_fixed(0);
    // The 13 years from 1957 to 1969 hold three leap days, 4748 days in all, so 1 January 1970 is
    // day 4749.
    EXPECT_DOUBLE_EQ(curtime(), 4749.0);
    clock_set_fixed(12 * 3600);
    EXPECT_DOUBLE_EQ(curtime(), 4749.5);
    clock_set_fixed(-86400);
    EXPECT_DOUBLE_EQ(curtime(), 4748.0);
    // Past the 32-bit seconds limit the day number still counts on.
    clock_set_fixed(int64_t{1} << 32);
    EXPECT_DOUBLE_EQ(curtime(), 4749.0 + 4294967296.0 / 86400.0);
}

struct EpochCase {
    const char* text;
    double day;
    const char* shown;  // nullptr: not shown
};

TEST_F(Daynum, EpochTextsAndTheirDates) {
    // Two digits of year, then the day of the year: 57 to 99 fall in the 1900s, 00 to 56 in the
    // 2000s. A missing day counts as day 0, so "88" gives 31 December 1987, and a day past the
    // year's end runs over, so "99366" gives 1 January 2000.
    const EpochCase cases[] = {
        {"57001", 1.0, "01Jan1957 000000"},
        {"88001.00000000", 11323.0, "01Jan1988 000000"},
        {"60366.0", 1461.0, "31Dec1960 000000"},
        {"99365.75", 15705.75, "31Dec1999 180000"},
        {"00060.5", 15765.5, "29Feb2000 120000"},
        {"00061", 15766.0, "01Mar2000 000000"},
        {"00366.0", 16071.0, "31Dec2000 000000"},
        {"88", 11322.0, "31Dec1987 000000"},
        {"", 15705.0, "31Dec1999 000000"},
        {"  ", 15705.0, nullptr},
        {"56001", 36160.0, "01Jan2056 000000"},
        {"57", 0.0, "31Dec1956 000000"},
        {"8", 18627.0, "31Dec2007 000000"},
        {"18020.92263222", 22300.92263222, "20Jan2018 220835"},
        {"99366", 15706.0, "01Jan2000 000000"},
        {"88001 junk", 11323.0, nullptr},
        {"88 12", 11334.0, nullptr},
    };
    for (const EpochCase& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects -1, so a call that stores nothing fails.
        double day = -1;
        epochdate(c.text, &day);
        EXPECT_NEAR(day, c.day, 1e-9);
        if (c.shown) {
            EXPECT_EQ(date_of(day), c.shown);
        }
    }
}

TEST_F(Daynum, DatesOfDayNumbers) {
    // Seconds are cut, not rounded: 365.999999 is about 86399.9 seconds into its day and shows
    // 235959, not the next midnight.
    const struct {
        double day;
        const char* shown;
    } cases[] = {
        {1.0, "01Jan1957 000000"},        {1462.0, "01Jan1961 000000"},
        {11323.75, "01Jan1988 180000"},   {11323 + 47850.9 / 86400, "01Jan1988 131730"},
        {0.5, "31Dec1956 120000"},        {0.0, "31Dec1956 000000"},
        {365.999999, "31Dec1957 235959"}, {1520.0, "28Feb1961 000000"},
        {1521.0, "01Mar1961 000000"},     {1520.0 - 365.0, "29Feb1960 000000"},
        {36525.999, "31Dec2056 235833"},  {36526.0 - 1e-9, "31Dec2056 235959"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(date_of(c.day), c.shown);
    }
}

TEST_F(Daynum, EveryDayOfTheScaleMatchesTheCalendar) {
    // Walk every day from 1957 to 2056 by its epoch text, and compare the
    // date shown with the standard library's calendar.
    static const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    using namespace std::chrono;
    for (int y = 1957; y <= 2056; y++) {
        // Division by four is enough, since 2000 was a leap year and 1900 and 2100 lie outside the
        // range.
        int days = y % 4 == 0 ? 366 : 365;
        for (int d = 1; d <= days; d++) {
            char text[16];
            std::snprintf(text, sizeof text, "%02d%03d.5", y % 100, d);
            double day;
            epochdate(text, &day);
            year_month_day ymd{sys_days{year{y} / January / 1} + std::chrono::days{d - 1}};
            char want[32];
            std::snprintf(want, sizeof want, "%02u%s%4d 120000", static_cast<unsigned>(ymd.day()),
                          names[static_cast<unsigned>(ymd.month()) - 1], static_cast<int>(ymd.year()));
            ASSERT_EQ(date_of(day), want) << text;
        }
    }
}

// An epoch read where it stands in a line gives what the copy of its
// columns gives.
TEST_F(Daynum, EpochInColumnsIsTheEpochOfTheirCopy) {
    std::mt19937 rng(14);
    const char chars[] = "0123456789012345678901234567890123456789. -+eU";
    for (int k = 0; k < 20000; k++) {
        std::string text;
        for (size_t len = rng() % 20; text.size() < len;) text += chars[rng() % (sizeof chars - 1)];
        // May exceed the text's length; substr then takes what there is, and epochdate_n must
        // agree.
        size_t n = rng() % 16;
        double want, got;
        epochdate(text.substr(0, n).c_str(), &want);
        epochdate_n(text.c_str(), n, &got);
        // Comparing bytes demands the identical double, with no tolerance for a last-bit
        // difference.
        EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << text << " " << n;
    }
}

TEST_F(Daynum, MonthTableMatchesTheCalendar) {
    const int common[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int start0 = 1, start1 = 1;
    for (int m = 0; m < 12; m++) {
        start0 += common[m];
        start1 += common[m] + (m == 1);
        // An entry is the day of the year just after its month ends: February gives 31 + 28 + 1 =
        // 60, or 61 in a leap year.
        EXPECT_EQ(months[m].day[0], start0);
        EXPECT_EQ(months[m].day[1], start1);
        EXPECT_EQ(std::strlen(months[m].mon), 3u);
    }
}

TEST_F(Daynum, DayNumbersOutsideTheScaleGiveAFixedText) {
    const double inf = std::numeric_limits<double>::infinity();
    // The scale holds 36525 days, so 36526.0 is the first value past its end, while 0.0 still has
    // a date.
    const double bad[] = {-0.5,
                          -1e300,
                          36526.0,
                          1e9,
                          1e300,
                          inf,
                          -inf,
                          std::nan(""),
                          -std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::max()};
    for (double d : bad) {
        SCOPED_TRACE(d);
        std::string s = date_of(d);
        EXPECT_EQ(s, BADDATE);
        EXPECT_EQ(s.size(), 16u);
    }
}

}  // namespace
