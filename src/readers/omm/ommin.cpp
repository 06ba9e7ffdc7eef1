/*
 * Refills one fixed block from the stream and tracks where it begins, so an unread byte's place is
 * base plus at.
 */
#include "readers/omm/ommin.h"

void ommin_start(ommin& in, FILE* chan) {
    in.chan = chan;
    in.base = std::ftell(chan);
    in.at = 0;
    in.end = 0;
    in.done = false;
    in.failed = false;
}

bool ommin_fill(ommin& in) {
    if (in.done) return false;
    // Here end is still the old block's length, 0 before the first fill.
    if (in.base >= 0) in.base += static_cast<long long>(in.end);
    in.at = 0;
    in.end = std::fread(in.block, 1, sizeof in.block, in.chan);
    if (in.end == 0) {
        in.done = true;
        in.failed = std::ferror(in.chan) != 0;
    }
    return !in.done;
}

long long ommin_tell(const ommin& in) { return in.base < 0 ? -1 : in.base + static_cast<long long>(in.at); }
