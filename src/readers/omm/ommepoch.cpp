/*
 * Turns an ISO 8601 epoch into a fractional day number in one pass from left to right. A cursor
 * over the text is handed from the year to the date to the time, each step taking its own
 * characters and leaving the cursor at the next. The first mismatch ends the parse, and the result
 * is stored only after the whole text has matched.
 */
#include "readers/omm/ommepoch.h"

#include <cstdint>

#include "readers/daynum.h"

namespace {

constexpr int FIRST_YEAR = 1957;
constexpr int LAST_YEAR = 2056;
constexpr int64_t USEC_PER_SEC = 1000000;
constexpr double USEC_PER_DAY = 86400.0 * 1e6;

struct cursor {
    std::string_view t;
    size_t at = 0;
    bool end() const { return at >= t.size(); }
    bool is(char c) const { return at < t.size() && t[at] == c; }
    bool digit() const { return at < t.size() && t[at] >= '0' && t[at] <= '9'; }
};

// Exactly n digits.
bool digits(cursor& c, int n, int* v) {
    // On failure the cursor stays past the digits already taken, so a caller that wants to try
    // another form must restore it.
    int x = 0;
    for (int i = 0; i < n; i++) {
        if (!c.digit()) return false;
        x = x * 10 + (c.t[c.at++] - '0');
    }
    *v = x;
    return true;
}

bool take(cursor& c, char ch) {
    if (!c.is(ch)) return false;
    c.at++;
    return true;
}

// The day of the year (from 1) of YYYY-MM-DD or YYYY-DDD, checked against the calendar.
bool day_of_year(cursor& c, int year, int* doy) {
    // Divisibility by 4 is enough between 1957 and 2056, since 2000 was a leap year.
    const int leap = year % 4 == 0 ? 1 : 0;
    const size_t from = c.at;
    int n;
    if (digits(c, 3, &n) && c.is('T')) {
        *doy = n;
        // The table holds the day on which the following month begins, so December's entry is 366
        // or 367 and the day must lie below it.
        return n >= 1 && n < months[11].day[leap];
    }
    // Not a day of the year: a month and its day.
    c.at = from;
    int mon, day;
    if (!digits(c, 2, &mon) || !take(c, '-') || !digits(c, 2, &day)) return false;
    if (mon < 1 || mon > 12 || day < 1) return false;
    const int first = mon == 1 ? 1 : months[mon - 2].day[leap];
    if (day > months[mon - 1].day[leap] - first) return false;
    *doy = first + day - 1;
    return true;
}

// hh:mm:ss with its fraction, in microseconds of the day.
bool time_of_day(cursor& c, int64_t* usec) {
    int h, m, s;
    if (!digits(c, 2, &h) || !take(c, ':') || !digits(c, 2, &m) || !take(c, ':') || !digits(c, 2, &s)) return false;
    if (h > 23 || m > 59 || s > 59) return false;
    // Six digits make the microseconds; the seventh rounds them.
    int64_t frac = 0;
    if (take(c, '.')) {
        if (!c.digit()) return false;
        int64_t scale = USEC_PER_SEC;
        for (int i = 0; c.digit(); i++, c.at++) {
            const int d = c.t[c.at] - '0';
            if (i < 6) {
                scale /= 10;
                // A short fraction is scaled by place: .25 adds 200000, then 50000.
                frac += d * scale;
            } else if (i == 6) {
                // Rounding may make a full 1000000, as .9999995 does; the sum below carries it
                // into the next second, even past midnight.
                frac += d >= 5;
            }
        }
    }
    *usec = ((h * 60 + m) * 60 + s) * USEC_PER_SEC + frac;
    return true;
}

}  // namespace

bool omm_epoch(std::string_view text, double* day) {
    cursor c{text};
    int year, doy;
    int64_t usec;
    if (!digits(c, 4, &year) || !take(c, '-')) return false;
    if (year < FIRST_YEAR || year > LAST_YEAR) return false;
    if (!day_of_year(c, year, &doy) || !take(c, 'T') || !time_of_day(c, &usec)) return false;
    // The Z is optional, so the result is ignored.
    take(c, 'Z');
    if (!c.end()) return false;
    // Year Y begins at day floor((Y - 1957) * 365.25) + 1.
    const long days = static_cast<long>(year - FIRST_YEAR) * 1461 / 4 + doy;
    *day = static_cast<double>(days) + static_cast<double>(usec) / USEC_PER_DAY;
    return true;
}
