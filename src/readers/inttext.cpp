#include "readers/inttext.h"

#include <cstring>

size_t inttext(char* out, size_t cap, long v, int width) {
    // Composed from the end: digits, the zeros before them, the sign.
    char text[INTTEXT_MAXWIDTH + 24];
    char* end = text + sizeof text;
    char* p = end;
    // The magnitude as unsigned, so that the smallest long has one too.
    unsigned long m = v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    do {
        *--p = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m);
    int w = width > INTTEXT_MAXWIDTH ? INTTEXT_MAXWIDTH : width;
    char* first = end - (v < 0 && w > 0 ? w - 1 : w);
    while (p > first) *--p = '0';
    if (v < 0) *--p = '-';
    size_t len = static_cast<size_t>(end - p);
    if (len > cap - 1) len = cap - 1;
    std::memcpy(out, p, len);
    out[len] = '\0';
    return len;
}
