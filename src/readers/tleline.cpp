#include "readers/tleline.h"

#include <cstring>

#include "readers/blkstp.h"
#include "readers/catno.h"

namespace {

constexpr size_t CATCOL = 2;  // offset of the catalogue number
constexpr size_t CATLEN = 5;
constexpr size_t SUMCOL = 68;  // offset of the checksum

}  // namespace

bool readtle(FILE* chan, int* lineno, tleline& l) {
    size_t n = 0;
    int c = getc_unlocked(chan);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = getc_unlocked(chan)) {
        if (n < sizeof l.text - 1) l.text[n++] = static_cast<char>(c);
    }
    l.text[n] = '\0';
    l.len = std::strlen(l.text);
    l.no = ++*lineno;
    return true;
}

bool tle_is(const tleline& l, char digit) { return l.text[0] == digit && l.text[1] == ' '; }

bool tle_blank(const tleline& l) {
    for (size_t i = 0; i < l.len; i++) {
        if (!is_white(l.text[i])) return false;
    }
    return true;
}

bool tle_catno(const tleline& l, long* id) {
    char field[CATLEN + 1] = "";
    if (l.len > CATCOL) {
        std::memcpy(field, l.text + CATCOL, CATLEN < l.len - CATCOL ? CATLEN : l.len - CATCOL);
    }
    return catno(field, id);
}

bool tle_pair(const tleline& l1, const tleline& l2) {
    long a, b;
    return tle_catno(l1, &a) && tle_catno(l2, &b) && a == b;
}

bool tle_sumok(const tleline& l) {
    if (l.len <= SUMCOL || is_white(l.text[SUMCOL])) return true;
    int sum = 0;
    for (size_t i = 0; i < SUMCOL; i++) {
        char c = l.text[i];
        if (c >= '0' && c <= '9') sum += c - '0';
        if (c == '-') sum += 1;
    }
    return l.text[SUMCOL] == '0' + sum % 10;
}
