#include "readers/prs.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "readers/blkstp.h"

// The numbers are read from the text where it stands, within the bounds of
// its field, instead of from a terminated copy: the readers convert about
// ten numbers for every set, and copies and library conversions cost more
// than the rest of the work.
namespace {

// The longest field read; a longer count reads this many characters.
constexpr size_t FIELDMAX = 29;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The end of a fixed-column field: `count` characters on (at most FIELDMAX),
// or the end of the text if that comes first.
const char* field_end(const char* buf, int count) {
    size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    if (n > FIELDMAX) n = FIELDMAX;
    return buf + strnlen(buf, n);
}

// A decimal integer in [s, e) as strtoll reads it (leading white space, a
// sign, digits), saturated to the range of long long; callers keep the low
// bits they store.
long long rangell(const char* s, const char* e) {
    while (s < e && is_white(*s)) s++;
    bool neg = s < e && *s == '-';
    if (s < e && (*s == '+' || neg)) s++;
    // Eighteen digits always fit; only longer numbers need the overflow test.
    constexpr int SAFE = 18;
    unsigned long long v = 0;
    const char* safe_end = e - s > SAFE ? s + SAFE : e;
    for (; s < safe_end && is_digit(*s); s++) v = v * 10 + static_cast<unsigned>(*s - '0');
    constexpr unsigned long long MAXPOS = 9223372036854775807ULL;
    const unsigned long long limit = neg ? MAXPOS + 1 : MAXPOS;
    for (; s < e && is_digit(*s); s++) {
        unsigned d = static_cast<unsigned>(*s - '0');
        v = v > (limit - d) / 10 ? limit : v * 10 + d;
    }
    // Two's complement wrap-around of the magnitude gives the negative value, the smallest included.
    return neg ? static_cast<long long>(0 - v) : static_cast<long long>(v);
}

// Decimal texts whose digits make an integer of at most 2^53 and whose
// power of ten is at most 22 either way, the usual case in bulletins: both
// are exact doubles, so one multiplication or division rounds the value
// exactly as strtod does. [m, e) begins with a digit or a point. Returns
// false, leaving *out alone, for every other text.
bool quick_decimal(const char* m, const char* e, double* out) {
    static constexpr double POW10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int MAXPOW = 22;
    constexpr long MAXDIGITS = 19;  // never more than an unsigned 64-bit integer holds
    constexpr uint64_t EXACT = uint64_t{1} << 53;
    const char* p = m;
    // Leading zeros add nothing; the digits after them are gathered
    // (wrapping around harmlessly when there are too many: then the text
    // is left to the full conversion).
    while (p < e && *p == '0') p++;
    uint64_t mant = 0;
    const char* sig = p;
    while (p < e && is_digit(*p)) mant = mant * 10 + static_cast<unsigned>(*p++ - '0');
    long digits = p - sig;
    long scale = 0;
    if (p < e && *p == '.') {
        const char* point = ++p;
        if (mant == 0) {
            while (p < e && *p == '0') p++;
        }
        sig = p;
        while (p < e && is_digit(*p)) mant = mant * 10 + static_cast<unsigned>(*p++ - '0');
        digits += p - sig;
        scale = -(p - point);
    }
    if (digits > MAXDIGITS) return false;
    if (p < e && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool eneg = q < e && *q == '-';
        if (q < e && (*q == '+' || eneg)) q++;
        long x = 0;
        for (; q < e && is_digit(*q); q++) {
            if (x > 2 * MAXPOW) return false;
            x = x * 10 + (*q - '0');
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

// A plain decimal real in [s, e), read as strtod reads it; e is the end of
// the text or within a field of at most FIELDMAX characters.
double rangedouble(const char* s, const char* e) {
    while (s < e && is_white(*s)) s++;
    bool neg = s < e && *s == '-';
    const char* m = s < e && (*s == '+' || neg) ? s + 1 : s;
    auto digit = [e](const char* p) { return p < e && is_digit(*p); };
    // Plain decimal notation only: strtod would also take hexadecimal
    // digits, "inf" and "nan" for numbers.
    if (!digit(m) && !(m < e && *m == '.' && digit(m + 1))) return 0.0;
    if (m[0] == '0' && m + 1 < e && (m[1] == 'x' || m[1] == 'X')) return neg ? -0.0 : 0.0;
    // from_chars rounds as strtod does; it refuses values out of range,
    // which strtod then gives as it always has.
    double v;
    if (quick_decimal(m, e, &v) || std::from_chars(m, e, v).ec == std::errc()) return neg ? -v : v;
    if (*e == '\0') return std::strtod(s, nullptr);
    char copy[FIELDMAX + 1];
    size_t n = static_cast<size_t>(e - s) < FIELDMAX ? static_cast<size_t>(e - s) : FIELDMAX;
    std::memcpy(copy, s, n);
    copy[n] = '\0';
    return std::strtod(copy, nullptr);
}

}  // namespace

double headdouble(const char* str) { return rangedouble(str, str + std::strlen(str)); }

int32_t headlong(const char* str) { return static_cast<int32_t>(rangell(str, str + std::strlen(str))); }

int16_t headint(const char* str) { return static_cast<int16_t>(rangell(str, str + std::strlen(str))); }

void prsint(const char* buf, int count, int16_t* out) {
    *out = static_cast<int16_t>(rangell(buf, field_end(buf, count)));
}

void prslong(const char* buf, int count, int32_t* out) {
    *out = static_cast<int32_t>(rangell(buf, field_end(buf, count)));
}

void prsdouble(const char* buf, int count, double* out) { *out = rangedouble(buf, field_end(buf, count)); }
