// OMM epochs: ISO 8601 dates in both forms to day numbers, exact to the
// microsecond; anything else is no date.
#include "readers/omm/ommepoch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "readers/daynum.h"

namespace {

constexpr double USEC_PER_DAY = 86400e6;

// The day number of day `doy` of `year` and `usec` microseconds into it, as
// the scale counts: floor((year - 1957) * 365.25) + doy.
double day(int year, int doy, double usec) { return std::floor((year - 1957) * 365.25) + doy + usec / USEC_PER_DAY; }

struct Good {
    const char* text;
    double expected;
    const char* shown;  // by strdate
};

TEST(OmmEpoch, GivesTheDayNumber) {
    const Good cases[] = {
        {"2026-08-22T12:30:24.433632", day(2026, 234, 45024433632.0), "22Aug2026 123024"},
        {"2026-234T12:30:24.433632", day(2026, 234, 45024433632.0), "22Aug2026 123024"},
        // strdate cuts to the second below, and 12:30:24 has no exact double.
        {"2026-234T12:30:24", day(2026, 234, 45024e6), "22Aug2026 123023"},
        {"2026-08-22T12:30:24Z", day(2026, 234, 45024e6), "22Aug2026 123023"},
        {"2026-08-22T12:30:24.433632Z", day(2026, 234, 45024433632.0), "22Aug2026 123024"},
        {"1957-01-01T00:00:00", 1.0, "01Jan1957 000000"},
        {"1988-01-01T00:00:00.000000", 11323.0, "01Jan1988 000000"},
        {"2000-02-29T12:00:00", 15765.5, "29Feb2000 120000"},
        {"2000-366T00:00:00", 16071.0, "31Dec2000 000000"},
        {"2024-12-31T23:59:59.5", day(2024, 366, 86399.5e6), "31Dec2024 235959"},
        {"2056-12-31T00:00:00", day(2056, 366, 0), "31Dec2056 000000"},
        // Digits past the microsecond round it.
        {"2026-08-22T12:30:24.4336325", day(2026, 234, 45024433633.0), "22Aug2026 123024"},
        {"2026-08-22T12:30:24.4336324999", day(2026, 234, 45024433632.0), "22Aug2026 123024"},
        {"2026-08-22T12:30:24.5", day(2026, 234, 45024.5e6), "22Aug2026 123024"},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.text);
        double d = -1;
        ASSERT_TRUE(omm_epoch(c.text, &d));
        EXPECT_EQ(d, c.expected);
        char shown[DATELEN + 1];
        strdate(shown, d);
        EXPECT_STREQ(shown, c.shown);
    }
}

// The microseconds come back out of the day number as they went in.
TEST(OmmEpoch, KeepsEveryMicrosecond) {
    const double day0 = day(2026, 234, 0);
    for (long long usec : {0LL, 1LL, 433632LL, 45024433632LL, 86399999999LL, 43200000001LL}) {
        const long long s = usec / 1000000, us = usec % 1000000;
        char text[40];
        std::snprintf(text, sizeof text, "2026-08-22T%02lld:%02lld:%02lld.%06lld", s / 3600, s / 60 % 60, s % 60, us);
        SCOPED_TRACE(text);
        double d;
        ASSERT_TRUE(omm_epoch(text, &d));
        EXPECT_EQ(std::llround((d - day0) * USEC_PER_DAY), usec);
    }
}

TEST(OmmEpoch, RefusesWhatIsNoDate) {
    const char* bad[] = {
        "",
        "2026-08-22",
        "2026-08-22T12:30",
        "2026-08-22 12:30:24",
        "26-08-22T12:30:24",
        "2026-8-22T12:30:24",
        "2026-08-22T12:30:24.",
        "2026-08-22T12:30:24,5",
        "2026-08-22T12:30:24+00:00",
        "2026-08-22T12:30:24ZZ",
        "2026-08-22T24:00:00",
        "2026-08-22T12:60:00",
        "2026-08-22T12:30:60",
        "2026-02-29T00:00:00",
        "2026-04-31T00:00:00",
        "2026-13-01T00:00:00",
        "2026-00-10T00:00:00",
        "2026-08-00T00:00:00",
        "2026-000T00:00:00",
        "2026-366T00:00:00",
        "1956-12-31T00:00:00",
        "2057-01-01T00:00:00",
        " 2026-08-22T12:30:24",
        "2026-08-22T12:30:24 x",
        "2026-08-22t12:30:24",
    };
    for (const char* t : bad) {
        SCOPED_TRACE(t);
        double d = 7.0;
        EXPECT_FALSE(omm_epoch(t, &d));
        EXPECT_EQ(d, 7.0);
    }
}

}  // namespace
