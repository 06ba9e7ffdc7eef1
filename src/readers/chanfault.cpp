/*
 * Reports stream faults as nonzero errno values in *why, which success leaves untouched.
 */
#include "readers/chanfault.h"

#include <cerrno>

namespace {

int reason() { return errno != 0 ? errno : EIO; }

}  // namespace

bool chan_seek(FILE* chan, long long offset, int* why) {
    // Otherwise a stale errno could become the reason.
    errno = 0;
    if (std::fseek(chan, static_cast<long>(offset), SEEK_SET) == 0) return true;
    *why = reason();
    return false;
}

bool chan_failed(FILE* chan, int* why) {
    // The error flag persists, so one check covers a run of reads.
    if (!std::ferror(chan)) return false;
    *why = reason();
    return true;
}
