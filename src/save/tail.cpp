/*
 * Gathers the rest of a stream in blocks until a short read, which ferror then tells apart as end
 * or error.
 */
#include "save/tail.h"

#include <cerrno>

int tail_read(FILE* chan, std::vector<uint8_t>& tail) {
    tail.clear();
    uint8_t block[4096];
    errno = 0;
    for (;;) {
        size_t n = std::fread(block, 1, sizeof block, chan);
        // Tested before the insert: exactly 262144 bytes pass, one more fails.
        if (tail.size() + n > TAIL_MAX) return EFBIG;
        tail.insert(tail.end(), block, block + n);
        if (n < sizeof block) break;
    }
    if (std::ferror(chan)) return errno ? errno : EIO;
    return 0;
}
