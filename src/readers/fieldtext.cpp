/*
 * Fills the whole field: width 5 with three characters gets three zero bytes after them.
 */
#include "readers/fieldtext.h"

#include <cstring>

void putfield(char* dst, int width, const char* src, size_t n) {
    if (width < 0) return;
    size_t w = static_cast<size_t>(width);
    size_t len = strnlen(src, n < w ? n : w);
    std::memmove(dst, src, len);
    std::memset(dst + len, 0, w + 1 - len);
}
