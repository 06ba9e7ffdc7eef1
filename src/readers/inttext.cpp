#include "readers/inttext.h"

size_t inttext(char* out, size_t cap, long v, int width) {
    char digits[24];
    int n = 0;
    // The magnitude as unsigned, so that the smallest long has one too.
    unsigned long m = v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    do {
        digits[n++] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m);
    size_t len = 0;
    auto put = [&](char c) {
        if (len + 1 < cap) out[len++] = c;
    };
    if (v < 0) put('-');
    for (int pad = width - n - (v < 0 ? 1 : 0); pad > 0; pad--) put('0');
    while (n > 0) put(digits[--n]);
    out[len] = '\0';
    return len;
}
