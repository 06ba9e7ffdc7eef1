/*
 * Turns a slot's record fields into bounded, terminated text and grades the age of its elements,
 * ready for printing.
 */
#include "engine/listfmt.h"

#include <cmath>
#include <cstdio>

#include "platform/shown.h"
#include "readers/daynum.h"

namespace {
template <size_t N>
void field(char (&out)[N], const char* text, int shown) {
    if (shown) {
        shown_text(out, text, N - 1);
        return;
    }
    // N is the field width plus one; testing the bound before text[n] keeps an unterminated field
    // from being read past its end.
    size_t n = 0;
    for (; n + 1 < N && text[n]; n++) out[n] = text[n];
    out[n] = '\0';
}
}  // namespace

void slot_texts_of(const sat_name& sn, const kepfile* k, int shown, slot_texts& t) {
    field(t.name, sn.name, shown);
    field(t.sid, sn.sid, shown);
    if (k) {
        field(t.mode, k->mode, shown);
        field(t.freq, k->freq, shown);
    } else {
        t.mode[0] = '\0';
        t.freq[0] = '\0';
    }
}

// An epoch half a day ahead gives floor(-0.5) = -1, not 0.
double kep_age(double etime) { return std::floor(curtime() - etime); }

void age_flag(char* out, size_t outlen, double age) {
    if (age > 365.0) {
        std::snprintf(out, outlen, "***%sOLD***", "VERY ");
    } else if (age > 31.0) {
        std::snprintf(out, outlen, "***%sOLD***", "");
    } else {
        std::snprintf(out, outlen, "%s", "");
    }
}
