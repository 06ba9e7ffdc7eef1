#include "readers/inttext.h"

#include <cstring>

size_t inttext(char* out, size_t cap, long v, int width) {
    // The magnitude as unsigned, so that the smallest long has one too.
    unsigned long m = v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    size_t digits = 1;
    for (unsigned long t = m; t >= 10; t /= 10) digits++;
    const size_t w = static_cast<size_t>(width < 0 ? 0 : width > INTTEXT_MAXWIDTH ? INTTEXT_MAXWIDTH : width);
    const size_t sign = v < 0 ? 1 : 0;
    const size_t zeros = digits + sign < w ? w - digits - sign : 0;
    const size_t len = sign + zeros + digits;
    // Composed from the end where it is to stand: digits, the zeros before
    // them, the sign. A text too long for out is composed aside and cut.
    char aside[INTTEXT_MAXWIDTH + 24];
    char* to = len <= cap - 1 ? out : aside;
    char* p = to + len;
    do {
        *--p = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m);
    for (size_t z = 0; z < zeros; z++) *--p = '0';
    if (sign) *--p = '-';
    if (to == out) {
        out[len] = '\0';
        return len;
    }
    std::memcpy(out, aside, cap - 1);
    out[cap - 1] = '\0';
    return cap - 1;
}
