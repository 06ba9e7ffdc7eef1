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
long long leading_integer(const char* s, size_t n) {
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

// The value of a digit character, or a value above 9 for any other.
unsigned digit_value(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; }

// Gathers the digits from s[i] on (i < n) into mant; returns where they end.
// Too many digits wrap mant around harmlessly: the caller counts them and
// leaves such a text to the full conversion.
size_t gather(const char* s, size_t i, size_t n, uint64_t& mant) {
    for (; i < n; i++) {
        unsigned d = digit_value(s[i]);
        if (d > 9) break;
        mant = mant * 10 + d;
    }
    return i;
}

// A plain decimal real in the first n characters of s (n is UNBOUNDED or at
// most FIELDMAX), read as strtod reads it. Texts whose digits make an
// integer of at most 2^53 and whose power of ten is at most 22 either way,
// the usual case in bulletins, are converted here: both are exact doubles,
// so one multiplication or division rounds the value exactly as strtod
// does. Every other text goes to the library.
double leading_real(const char* s, size_t n) {
    static constexpr double POW10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr long MAXPOW = 22;
    constexpr size_t MAXDIGITS = 19;  // never more than an unsigned 64-bit integer holds
    constexpr uint64_t EXACT = uint64_t{1} << 53;
    size_t i = 0;
    // Blanks, the usual white space, with one comparison each.
    for (;;) {
        while (i < n && s[i] == ' ') i++;
        if (i == n || !is_white(s[i])) break;
        i++;
    }
    bool neg = false;
    if (i < n && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    const size_t start = i;
    // Leading zeros add nothing.
    while (i < n && s[i] == '0') i++;
    uint64_t mant = 0;
    size_t sig = i;
    i = gather(s, i, n, mant);
    size_t digits = i - sig;
    bool any = i > start;
    long scale = 0;
    if (i < n && s[i] == '.') {
        size_t point = ++i;
        if (mant == 0) {
            while (i < n && s[i] == '0') i++;
        }
        sig = i;
        i = gather(s, i, n, mant);
        digits += i - sig;
        scale = -static_cast<long>(i - point);
        any = any || i > point;
    }
    // No digit at all: no number. (So "inf" and "nan" are none either, and a
    // hexadecimal "0x..." reads as its 0.)
    if (!any) return 0.0;
    bool quick = digits <= MAXDIGITS;
    if (quick && i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t q = i + 1;
        bool eneg = q < n && s[q] == '-';
        if (q < n && (s[q] == '+' || eneg)) q++;
        long x = 0;
        for (; q < n && digit_value(s[q]) <= 9; q++) {
            if (x > 2 * MAXPOW) {
                quick = false;
                break;
            }
            x = x * 10 + digit_value(s[q]);
        }
        scale += eneg ? -x : x;
    }
    if (quick && mant == 0) return neg ? -0.0 : 0.0;
    if (quick && mant <= EXACT && scale >= -MAXPOW && scale <= MAXPOW) {
        double v = scale < 0 ? static_cast<double>(mant) / POW10[-scale] : static_cast<double>(mant) * POW10[scale];
        return neg ? -v : v;
    }
    // from_chars rounds as strtod does; it refuses values out of range,
    // which strtod then gives as it always has.
    const char* m = s + start;
    double v;
    if (std::from_chars(m, m + strnlen(m, n - start), v).ec == std::errc()) return neg ? -v : v;
    if (n == UNBOUNDED) return std::strtod(s, nullptr);
    char copy[FIELDMAX + 1];
    size_t c = strnlen(s, n < FIELDMAX ? n : FIELDMAX);
    std::memcpy(copy, s, c);
    copy[c] = '\0';
    return std::strtod(copy, nullptr);
}

}  // namespace

double headdouble(const char* str) { return leading_real(str, UNBOUNDED); }

int32_t headlong(const char* str) { return static_cast<int32_t>(leading_integer(str, UNBOUNDED)); }

int16_t headint(const char* str) { return static_cast<int16_t>(leading_integer(str, UNBOUNDED)); }

void prsint(const char* buf, int count, int16_t* out) {
    *out = static_cast<int16_t>(leading_integer(buf, field_width(count)));
}

void prslong(const char* buf, int count, int32_t* out) {
    *out = static_cast<int32_t>(leading_integer(buf, field_width(count)));
}

void prsdouble(const char* buf, int count, double* out) { *out = leading_real(buf, field_width(count)); }
