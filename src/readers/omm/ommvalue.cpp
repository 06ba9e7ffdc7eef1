/*
 * Turns the texts of fields into the values of a record, refusing what does not parse whole or is
 * out of range. omm_set does this at once; omm_keep stores the text in the record and marks it
 * unread, and omm_read_field or omm_read_numbers hand it to omm_set later, so both ways apply the
 * same checks. A bit in `given` says the record has the field, the same bit in `unread` that so
 * far only its text is there.
 */
#include "readers/omm/ommvalue.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "readers/blkstp.h"
#include "readers/omm/ommepoch.h"
#include "readers/omm/ommkeys.h"

namespace {

// Nine digits reach 999999999 at most, which fits a 32-bit long, so omm_whole needs no overflow
// check.
constexpr size_t WHOLE_DIGITS = 9;

// A character below '0' wraps round to a large unsigned value, so one comparison covers both ends.
bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The ranges of the elements: inclusive at both ends, or open at the top.
struct range {
    double lo, hi;
    bool open_top;
};

// Writes `to` only when the text parses and reaches `lo`, so a refused value leaves the old one in
// place.
int set_whole(long& to, std::string_view t, long lo, int why) {
    long v;
    if (!omm_whole(t, &v) || v < lo) return why;
    to = v;
    return OMMW_OK;
}

bool within(double v, const range& r) { return v >= r.lo && (r.open_top ? v < r.hi : v <= r.hi); }

// A null range accepts any real number, negative ones included.
int set_real(double& to, std::string_view t, const range* r) {
    double v;
    if (!omm_real(t, &v)) return OMMW_NUMBER;
    if (r && !within(v, *r)) return OMMW_RANGE;
    to = v;
    return OMMW_OK;
}

// An angle of exactly 360 passes and is kept as 360; an eccentricity of exactly 1 is refused.
constexpr range ANGLE{0.0, 360.0, false};
constexpr range INCLINATION{0.0, 180.0, false};
constexpr range ECCENTRICITY{0.0, 1.0, true};

}  // namespace

// Gathers the digits into an integer and the decimal point and exponent into a power of ten.
// "-.22483E-4" gives mant 22483 and scale -5 - 4 = -9, so 22483 / 1e9, then the sign. Texts too
// long or too far scaled for that go to from_chars.
bool omm_real(std::string_view t, double* v) {
    static constexpr double POW10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr long MAXPOW = 22;
    constexpr uint64_t EXACT = uint64_t{1} << 53;
    constexpr size_t MAXDIGITS = 19;
    const size_t n = t.size();
    size_t i = 0;
    bool neg = false;
    if (i < n && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
    const size_t start = i;
    uint64_t mant = 0;
    size_t digits = 0;
    // Leading zeros add no digit to the mantissa.
    for (; i < n && t[i] == '0'; i++) {
    }
    bool any = i > start;
    // Past 19 digits mant may wrap round; the count in `digits` then keeps it from being used.
    for (; i < n && is_digit(t[i]); i++, digits++) mant = mant * 10 + static_cast<uint64_t>(t[i] - '0');
    any = any || digits > 0;
    long scale = 0;
    if (i < n && t[i] == '.') {
        const size_t point = ++i;
        // Zeros right after the point are no digits of the mantissa but still count in the scale:
        // ".00012" gives mant 12, digits 2, scale -5. In "1.05" mant is already 1, so the zero is
        // a digit.
        for (; mant == 0 && i < n && t[i] == '0'; i++) {
        }
        for (; i < n && is_digit(t[i]); i++, digits++) mant = mant * 10 + static_cast<uint64_t>(t[i] - '0');
        scale = -static_cast<long>(i - point);
        any = any || i > point;
    }
    if (!any) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        size_t q = i + 1;
        bool eneg = q < n && t[q] == '-';
        if (q < n && (t[q] == '-' || t[q] == '+')) q++;
        // An exponent mark needs a digit after it: "1E" and "1E+" are refused.
        if (q == n || !is_digit(t[q])) return false;
        long x = 0;
        // Stops growing once it has five digits, so a long exponent cannot overflow; such a scale
        // is far outside the table anyway.
        for (; q < n && is_digit(t[q]); q++) x = x < 10000 ? x * 10 + (t[q] - '0') : x;
        scale += eneg ? -x : x;
        i = q;
    }
    if (i != n) return false;
    // Digits that make an exact integer and a power of ten that is an exact
    // double: one multiplication or division rounds as a full conversion.
    if (digits <= MAXDIGITS && mant <= EXACT && scale >= -MAXPOW && scale <= MAXPOW) {
        double d = static_cast<double>(mant);
        d = scale < 0 ? d / POW10[-scale] : d * POW10[scale];
        *v = neg ? -d : d;
        return true;
    }
    double d;
    // Starts after the sign, since from_chars accepts no plus; the sign is put back below.
    const char* from = t.data() + start;
    auto res = std::from_chars(from, t.data() + n, d);
    // A value no double can hold, such as 1E999, is refused here through the error code.
    if (res.ec != std::errc() || res.ptr != t.data() + n) return false;
    *v = neg ? -d : d;
    return true;
}

bool omm_whole(std::string_view t, long* v) {
    if (t.empty()) return false;
    // Leading zeros are no digits of the value.
    size_t i = 0;
    while (i + 1 < t.size() && t[i] == '0') i++;
    // Measured without the leading zeros: "0000025544" has ten characters but passes as 25544.
    if (t.size() - i > WHOLE_DIGITS) return false;
    long x = 0;
    for (; i < t.size(); i++) {
        if (!is_digit(t[i])) return false;
        x = x * 10 + (t[i] - '0');
    }
    *v = x;
    return true;
}

int omm_set(ommrec& r, int key, std::string_view text) {
    const std::string_view t = trim_white(text);
    // An empty text is no fault here; if the field is required, its missing bit in `given` gets
    // the record skipped later.
    if (t.empty() || key < 0 || key >= OMMK_COUNT) return OMMW_OK;
    int why = OMMW_OK;
    switch (key) {
    case OMMK_NAME: {
        const size_t n = t.size() < OMM_NAMEMAX ? t.size() : OMM_NAMEMAX;
        std::memcpy(r.name, t.data(), n);
        r.name[n] = '\0';
        break;
    }
    case OMMK_NORAD: why = set_whole(r.norad, t, 1, OMMW_ID); break;
    case OMMK_ELSET: why = set_whole(r.elset, t, 0, OMMW_NUMBER); break;
    case OMMK_REV: why = set_whole(r.rev, t, 0, OMMW_NUMBER); break;
    case OMMK_EPOCH:
        if (!omm_epoch(t, &r.epoch)) why = OMMW_DATE;
        break;
    case OMMK_INC: why = set_real(r.inc, t, &INCLINATION); break;
    case OMMK_RAAN: why = set_real(r.raan, t, &ANGLE); break;
    case OMMK_ECC: why = set_real(r.ecc, t, &ECCENTRICITY); break;
    case OMMK_AP: why = set_real(r.ap, t, &ANGLE); break;
    case OMMK_MA: why = set_real(r.ma, t, &ANGLE); break;
    case OMMK_MM: {
        // Goes through a local because zero and negative values are refused only after parsing,
        // and r.mm must not change then.
        double mm;
        why = set_real(mm, t, nullptr);
        if (why == OMMW_OK && !(mm > 0)) why = OMMW_RANGE;
        if (why == OMMW_OK) r.mm = mm;
        break;
    }
    case OMMK_NDOT: why = set_real(r.ndot, t, nullptr); break;
    }
    // Marked only on success. A field given twice keeps the later value.
    if (why == OMMW_OK) r.given = static_cast<uint16_t>(r.given | (1u << key));
    return why;
}

int omm_keep(ommrec& r, int key, std::string_view text) {
    if (!omm_deferrable(key)) return omm_set(r, key, text);
    std::string_view t = trim_white(text);
    // A name is cut where a value is, the rest of it never shown.
    if (key == OMMK_NAME && t.size() > OMM_VALMAX) t = t.substr(0, OMM_VALMAX);
    // Nothing is copied for these: omm_keep_text ignores the empty text and refuses the long one
    // before it would use its place in the room.
    if (t.empty() || t.size() > OMM_VALMAX) return omm_keep_text(r, key, t);
    // Room runs out only when fields are given again and again: this text
    // is read now, after the one before it.
    if (r.textend + t.size() > sizeof r.text) {
        // Without this the older text would stay unread and, when read later, overwrite the newer
        // value.
        if (r.unread & (1u << key)) {
            const int why = omm_read_field(r, key);
            if (why != OMMW_OK) return why;
        }
        return omm_set(r, key, t);
    }
    char* to = r.text + r.textend;
    std::memcpy(to, t.data(), t.size());
    // The room is at most 16 keys of 128 bytes, 2048, so the end fits 16 bits.
    r.textend = static_cast<uint16_t>(r.textend + t.size());
    return omm_keep_text(r, key, std::string_view(to, t.size()));
}

int omm_read_field(ommrec& r, int key) {
    // Cleared before the text is read, so a refused text is not tried again; its bit in `given`
    // stays set.
    r.unread = static_cast<uint16_t>(r.unread & ~(1u << key));
    return omm_set(r, key, std::string_view(r.text + r.textat[key], r.textlen[key]));
}

int omm_read_numbers(ommrec& r, int* key) {
    for (int k = 0; r.unread != 0 && k < OMMK_COUNT; k++) {
        if (!(r.unread & (1u << k))) continue;
        const int why = omm_read_field(r, k);
        if (why != OMMW_OK) {
            *key = k;
            return why;
        }
    }
    // With no text left unread the room can be filled from its start again, and omm_copy has no
    // texts to copy.
    r.textend = 0;
    return OMMW_OK;
}
