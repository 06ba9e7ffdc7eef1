#include "readers/catno.h"

#include <climits>

#include "readers/blkstp.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The two leading digits a letter stands for; -1 for anything else.
int letter_value(char c) {
    if (c < 'A' || c > 'Z' || c == 'I' || c == 'O') return -1;
    return 10 + (c - 'A') - (c > 'I') - (c > 'O');
}

// The letters of the leading digits 10 to 33.
constexpr char LETTERS[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";

}  // namespace

bool alpha5_text(long id, char* five) {
    if (id < ALPHA5_FIRST || id > ALPHA5_LAST) return false;
    five[0] = LETTERS[id / 10000 - 10];
    long rest = id % 10000;
    for (int i = 4; i >= 1; i--) {
        five[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    five[5] = '\0';
    return true;
}

bool alpha5(const char* five, long* id) {
    int lead = letter_value(five[0]);
    if (lead < 0) return false;
    long v = lead;
    for (int i = 1; i < 5; i++) {
        if (!is_digit(five[i])) return false;
        v = v * 10 + (five[i] - '0');
    }
    *id = v;
    return true;
}

bool catno(const char* text, long* id) {
    while (is_white(*text)) text++;
    long v;
    if (alpha5(text, &v)) {
        if (is_digit(text[5])) return false;
        *id = v;
        return true;
    }
    // A decimal integer, as "%ld" reads it; saturated like strtol.
    bool neg = *text == '-';
    if (*text == '-' || *text == '+') text++;
    if (!is_digit(*text)) return false;
    v = 0;
    // Eighteen digits always fit; only longer numbers need the overflow test.
    for (int n = 0; n < 18 && is_digit(*text); n++, text++) v = v * 10 + (*text - '0');
    for (; is_digit(*text); text++) {
        int d = *text - '0';
        v = v > (LONG_MAX - d) / 10 ? LONG_MAX : v * 10 + d;
    }
    *id = neg ? (v == LONG_MAX ? LONG_MIN : -v) : v;
    return true;
}
