#include "readers/prs.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "readers/blkstp.h"

// The numbers are read from the text where it stands, within at most `n`
// characters of it (the bounds of its field), instead of from a terminated
// copy: the readers convert about ten numbers for every set, and copies,
// length scans and library conversions cost more than the rest of the work.
// Every scan stops at the text's terminator too, as it is no part of a number.
namespace {

// The longest field read; a longer count reads this many characters.
constexpr size_t FIELDMAX = 29;
constexpr size_t UNBOUNDED = SIZE_MAX;

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

size_t field_width(int count) {
    size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    return n > FIELDMAX ? FIELDMAX : n;
}

// A decimal integer in the first n characters of s as strtoll reads it
// (leading white space, a sign, digits), saturated to the range of long
// long; callers keep the low bits they store.
long long headll_n(const char* s, size_t n) {
    size_t i = 0;
    while (i < n && is_white(s[i])) i++;
    bool neg = i < n && s[i] == '-';
    if (i < n && (s[i] == '+' || neg)) i++;
    // Eighteen digits always fit; only longer numbers need the overflow test.
    constexpr size_t SAFE = 18;
    size_t safe_end = n - i > SAFE ? i + SAFE : n;
    unsigned long long v = 0;
    for (; i < safe_end && is_digit(s[i]); i++) v = v * 10 + static_cast<unsigned>(s[i] - '0');
    constexpr unsigned long long MAXPOS = 9223372036854775807ULL;
    const unsigned long long limit = neg ? MAXPOS + 1 : MAXPOS;
    for (; i < n && is_digit(s[i]); i++) {
        unsigned d = static_cast<unsigned>(s[i] - '0');
        v = v > (limit - d) / 10 ? limit : v * 10 + d;
    }
    // Two's complement wrap-around of the magnitude gives the negative value, the smallest included.
    return neg ? static_cast<long long>(0 - v) : static_cast<long long>(v);
}

// Decimal texts whose digits make an integer of at most 2^53 and whose
// power of ten is at most 22 either way, the usual case in bulletins: both
// are exact doubles, so one multiplication or division rounds the value
// exactly as strtod does. The first n characters of m begin with a digit or
// a point. Returns false, leaving *out alone, for every other text.
bool quick_decimal(const char* m, size_t n, double* out) {
    static constexpr double POW10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr long MAXPOW = 22;
    constexpr size_t MAXDIGITS = 19;  // never more than an unsigned 64-bit integer holds
    constexpr uint64_t EXACT = uint64_t{1} << 53;
    size_t i = 0;
    // Leading zeros add nothing; the digits after them are gathered
    // (wrapping around harmlessly when there are too many: then the text
    // is left to the full conversion).
    while (i < n && m[i] == '0') i++;
    uint64_t mant = 0;
    size_t sig = i;
    for (; i < n && is_digit(m[i]); i++) mant = mant * 10 + static_cast<unsigned>(m[i] - '0');
    size_t digits = i - sig;
    long scale = 0;
    if (i < n && m[i] == '.') {
        size_t point = ++i;
        if (mant == 0) {
            while (i < n && m[i] == '0') i++;
        }
        sig = i;
        for (; i < n && is_digit(m[i]); i++) mant = mant * 10 + static_cast<unsigned>(m[i] - '0');
        digits += i - sig;
        scale = -static_cast<long>(i - point);
    }
    if (digits > MAXDIGITS) return false;
    if (i < n && (m[i] == 'e' || m[i] == 'E')) {
        size_t q = i + 1;
        bool eneg = q < n && m[q] == '-';
        if (q < n && (m[q] == '+' || eneg)) q++;
        long x = 0;
        for (; q < n && is_digit(m[q]); q++) {
            if (x > 2 * MAXPOW) return false;
            x = x * 10 + (m[q] - '0');
        }
        scale += eneg ? -x : x;
    }
    if (mant == 0) {
        *out = 0.0;
        return true;
    }
    if (mant > EXACT || scale < -MAXPOW || scale > MAXPOW) return false;
    *out = scale < 0 ? static_cast<double>(mant) / POW10[-scale] : static_cast<double>(mant) * POW10[scale];
    return true;
}

// A plain decimal real in the first n characters of s (n is UNBOUNDED or at
// most FIELDMAX), read as strtod reads it.
double headdouble_n(const char* s, size_t n) {
    size_t i = 0;
    while (i < n && is_white(s[i])) i++;
    bool neg = i < n && s[i] == '-';
    if (i < n && (s[i] == '+' || neg)) i++;
    const char* m = s + i;
    size_t left = n - i;
    auto digit = [&](size_t k) { return k < left && is_digit(m[k]); };
    // Plain decimal notation only: strtod would also take hexadecimal
    // digits, "inf" and "nan" for numbers.
    if (!digit(0) && !(left > 0 && m[0] == '.' && digit(1))) return 0.0;
    if (m[0] == '0' && left > 1 && (m[1] == 'x' || m[1] == 'X')) return neg ? -0.0 : 0.0;
    double v;
    if (quick_decimal(m, left, &v)) return neg ? -v : v;
    // from_chars rounds as strtod does; it refuses values out of range,
    // which strtod then gives as it always has.
    size_t len = strnlen(m, left);
    if (std::from_chars(m, m + len, v).ec == std::errc()) return neg ? -v : v;
    if (n == UNBOUNDED) return std::strtod(s, nullptr);
    char copy[FIELDMAX + 1];
    size_t c = strnlen(s, n < FIELDMAX ? n : FIELDMAX);
    std::memcpy(copy, s, c);
    copy[c] = '\0';
    return std::strtod(copy, nullptr);
}

}  // namespace

double headdouble(const char* str) { return headdouble_n(str, UNBOUNDED); }

int32_t headlong(const char* str) { return static_cast<int32_t>(headll_n(str, UNBOUNDED)); }

int16_t headint(const char* str) { return static_cast<int16_t>(headll_n(str, UNBOUNDED)); }

void prsint(const char* buf, int count, int16_t* out) {
    *out = static_cast<int16_t>(headll_n(buf, field_width(count)));
}

void prslong(const char* buf, int count, int32_t* out) {
    *out = static_cast<int32_t>(headll_n(buf, field_width(count)));
}

void prsdouble(const char* buf, int count, double* out) { *out = headdouble_n(buf, field_width(count)); }
