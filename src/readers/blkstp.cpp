/*
 * Trims backwards from the end, so an all-blank text becomes empty.
 */
#include "readers/blkstp.h"

#include <cstring>

void blkstp(char* str) { blkstpn(str, std::strlen(str)); }

size_t blkstpn(char* str, size_t len) {
    for (; len > 0 && is_white(str[len - 1]); len--) str[len - 1] = '\0';
    return len;
}
