#include "readers/daynum.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "readers/prs.h"

const month months[12] = {
    {{32, 32}, "Jan"},   {{60, 61}, "Feb"},   {{91, 92}, "Mar"},   {{121, 122}, "Apr"},
    {{152, 153}, "May"}, {{182, 183}, "Jun"}, {{213, 214}, "Jul"}, {{244, 245}, "Aug"},
    {{274, 275}, "Sep"}, {{305, 306}, "Oct"}, {{335, 336}, "Nov"}, {{366, 367}, "Dec"},
};

const char BADDATE[DATELEN + 1] = "*** bad date ***";

namespace {
constexpr double SECS_PER_DAY = 86400.0;
constexpr double UNIX_EPOCH_DAY = 4749.0;
constexpr double DAYS_PER_YEAR = 365.25;
constexpr int FIRST_YEAR = 1957;
// The dates shown: from the scale's day 0 (31 Dec 1956, what a year-57 epoch
// without a day gives) up to the end of 2056, the last year two digits name.
constexpr double FIRST_DAY = 0.0;
constexpr double END_DAY = 36526.0;  // 1 Jan 2057 00:00
}  // namespace

double curtime() { return static_cast<double>(clock_now()) / SECS_PER_DAY + UNIX_EPOCH_DAY; }

namespace {

// The day number of day `day` of the year whose two digits (of `len`
// characters of text) the text begins with.
void epochyear(const char* str, size_t len, double* day) {
    double year;
    prsdouble(str, len < 2 ? static_cast<int>(len) : 2, &year);
    year += year < 57 ? 2000 : 1900;
    *day += std::floor((year - FIRST_YEAR) * DAYS_PER_YEAR);
}

}  // namespace

void epochdate(const char* str, double* day) {
    size_t len = std::strlen(str);
    *day = len > 2 ? headdouble(str + 2) : 0.0;
    epochyear(str, len, day);
}

void epochdate_n(const char* str, size_t n, double* day) {
    size_t len = strnlen(str, n);
    *day = 0.0;
    if (len > 2) prsdouble(str + 2, static_cast<int>(len - 2), day);
    epochyear(str, len, day);
}

void strdate(char* str, double day) {
    // Outside this range the year would not fit the text, and the integer
    // conversions below would overflow.
    if (!(day >= FIRST_DAY && day < END_DAY)) {
        std::memcpy(str, BADDATE, sizeof BADDATE);
        return;
    }
    int n = static_cast<int>(std::floor(day / DAYS_PER_YEAR));
    double r = day - std::floor(n * DAYS_PER_YEAR);
    if (r < 1) {
        n--;
        r = day - std::floor(n * DAYS_PER_YEAR);
    }
    int year = n + FIRST_YEAR;
    int leap = year % 4 == 0 ? 1 : 0;
    int d = static_cast<int>(std::floor(r));
    int m = 0;
    while (m < 11 && months[m].day[leap] <= d) m++;
    if (m > 0) r -= months[m - 1].day[leap] - 1;
    int dy = static_cast<int>(std::floor(r));
    r -= dy;
    r *= 24;
    int hr = static_cast<int>(std::floor(r));
    r -= hr;
    r *= 60;
    int mi = static_cast<int>(std::floor(r));
    r -= mi;
    r *= 60;
    int sec = static_cast<int>(std::floor(r));
    // Every field is in range here, so the text is exactly DATELEN long; it
    // is still copied bounded.
    char text[64];
    std::snprintf(text, sizeof text, "%02d%3.3s%4d %02d%02d%02d", dy, months[m].mon, year, hr, mi, sec);
    size_t len = strnlen(text, DATELEN);
    std::memcpy(str, text, len);
    str[len] = '\0';
}
