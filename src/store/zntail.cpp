#include "store/zntail.h"

#include <cerrno>
#include <cstring>

#include "store/ifile.h"
#include "store/znseen.h"

namespace {

struct kept {
    std::vector<uint8_t> tail;
    std::vector<uint8_t> content;
};
kept kept_sf, kept_kf;

// Only the files of the pair have records, and so a tail.
kept* of(const ifile& f) {
    if (&f == &sf) return &kept_sf;
    if (&f == &kf) return &kept_kf;
    return nullptr;
}

}  // namespace

int tail_read(FILE* chan, std::vector<uint8_t>& tail) {
    tail.clear();
    uint8_t block[4096];
    errno = 0;
    for (;;) {
        size_t n = std::fread(block, 1, sizeof block, chan);
        if (tail.size() + n > TAIL_MAX) return EFBIG;
        tail.insert(tail.end(), block, block + n);
        if (n < sizeof block) break;
    }
    if (std::ferror(chan)) return errno ? errno : EIO;
    return 0;
}

void tail_take(const ifile& f, std::vector<uint8_t>& tail) {
    if (kept* k = of(f)) k->tail.swap(tail);
}

const uint8_t* tail_content(const ifile& f, const uint8_t* records, size_t len, size_t* total) {
    kept* k = of(f);
    // A descriptor that names another file now, or none seen yet, has no tail.
    if (!k || k->tail.empty() || f.seen.state != SEEN_PRESENT) {
        *total = len;
        return records;
    }
    k->content.assign(records, records + len);
    k->content.insert(k->content.end(), k->tail.begin(), k->tail.end());
    *total = k->content.size();
    return k->content.data();
}
