#include "readers/tleline.h"

#include <cstdint>
#include <cstring>

#include "readers/blkstp.h"
#include "readers/catno.h"

namespace {

constexpr size_t CATCOL = 2;  // offset of the catalogue number
constexpr size_t CATLEN = 5;
constexpr size_t SUMCOL = 68;  // offset of the checksum, and the length of a line without it
constexpr int LINEBUF = sizeof(tleline::text);

// The columns (from 1) that hold a blank and those that hold a decimal
// point, in line 1 and in line 2 of an element set.
constexpr int LINE1_BLANKS[] = {2, 9, 18, 33, 44, 53, 62, 64};
constexpr int LINE1_POINTS[] = {24};
constexpr int LINE2_BLANKS[] = {2, 8, 17, 26, 34, 43, 52};
constexpr int LINE2_POINTS[] = {12, 21, 38, 47, 55};

// The character of column `c` (from 1); a blank past the end of the line.
char column(const tleline& l, int c) { return static_cast<size_t>(c) <= l.len ? l.text[c - 1] : ' '; }

template <size_t NB, size_t NP>
bool keeps(const tleline& l, const int (&blanks)[NB], const int (&points)[NP]) {
    for (int c : blanks) {
        if (column(l, c) != ' ') return false;
    }
    for (int c : points) {
        if (column(l, c) != '.') return false;
    }
    return true;
}

// One fgets into `buf` (81 bytes); whether it read up to and with a line
// feed. A line may hold zero bytes, so without a feed at the end of its text
// the feed is looked for as the '\n' that fgets' terminator follows, in a
// buffer filled with '\n' beforehand: past what was read, a '\n' is
// followed by another.
bool getpiece(FILE* chan, char* buf, bool* whole) {
    std::memset(buf, '\n', LINEBUF);
    if (!std::fgets(buf, LINEBUF, chan)) return false;
    size_t len = std::strlen(buf);
    if (len > 0 && buf[len - 1] == '\n') {
        *whole = true;
        return true;
    }
    const char* nl = static_cast<const char*>(std::memchr(buf + len, '\n', LINEBUF - 1 - len));
    *whole = nl && nl[1] == '\0';
    return true;
}

}  // namespace

bool readtle(FILE* chan, int* lineno, tleline& l) {
    bool whole;
    if (!getpiece(chan, l.text, &whole)) return false;
    // The rest of a longer line is passed over.
    char rest[LINEBUF];
    for (bool more = !whole; more && getpiece(chan, rest, &whole);) more = !whole;
    l.len = std::strlen(l.text);
    if (l.len > 0 && l.text[l.len - 1] == '\n') l.text[--l.len] = '\0';
    l.no = ++*lineno;
    l.off = -1;
    return true;
}

bool readtle(linein& in, int* lineno, tleline& l) {
    l.off = linein_tell(in);
    size_t n = linein_next(in, l.text);
    if (n == 0) return false;
    // The rest of a longer line is passed over.
    char rest[LINEIN_MAX + 1];
    for (bool whole = l.text[n - 1] == '\n'; !whole;) {
        size_t m = linein_next(in, rest);
        whole = m == 0 || rest[m - 1] == '\n';
    }
    l.len = std::strlen(l.text);
    if (l.len > 0 && l.text[l.len - 1] == '\n') l.text[--l.len] = '\0';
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

bool tle_comment(const tleline& l) { return l.text[0] == '#'; }

bool tle_short(const tleline& l) {
    size_t n = l.len;
    if (n > 0 && l.text[n - 1] == '\r') n--;
    return n < SUMCOL;
}

bool tle_ends_inside(const tleline& last, const tleline* before) {
    if (tle_is(last, '1')) return true;
    if (last.len == 1 && last.text[0] == '1') return true;
    return last.text[0] == '2' && tle_short(last) && before && tle_is(*before, '1');
}

bool tle_layout(const tleline& l, char digit) {
    if (tle_short(l)) return false;
    return digit == '1' ? keeps(l, LINE1_BLANKS, LINE1_POINTS) : keeps(l, LINE2_BLANKS, LINE2_POINTS);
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
    // Without a branch for a column, in narrow sums over 64 columns that the
    // compiler adds up side by side: a bulletin has two such lines a set.
    auto worth = [](char c) -> uint8_t {
        uint8_t d = static_cast<uint8_t>(static_cast<uint8_t>(c) - '0');
        return static_cast<uint8_t>((d < 10 ? d : 0) + (c == '-'));
    };
    constexpr size_t BLOCKS = SUMCOL / 16 * 16;
    uint16_t wide = 0;
    for (size_t i = 0; i < BLOCKS; i++) wide = static_cast<uint16_t>(wide + worth(l.text[i]));
    unsigned sum = wide;
    for (size_t i = BLOCKS; i < SUMCOL; i++) sum += worth(l.text[i]);
    return l.text[SUMCOL] == static_cast<char>('0' + sum % 10);
}
