/*
 * Cuts lines out of a block that is refilled only once used up, so the stream runs ahead of the
 * lines handed out until linein_stop seeks back over the unread bytes.
 */
#include "readers/linein.h"

#include <cstring>

namespace {

bool fill(linein& in) {
    if (in.done) return false;
    // Must precede the update of end: after a full first block read from 0, base becomes 65536. A
    // negative base stays as it is.
    if (in.base >= 0) in.base += static_cast<long long>(in.end);
    in.at = 0;
    in.end = std::fread(in.block, 1, sizeof in.block, in.chan);
    // A read error ends the lines as the end of the file does, as with fgets.
    in.done = in.end == 0;
    return !in.done;
}

}  // namespace

void linein_start(linein& in, FILE* chan) {
    in.chan = chan;
    in.base = std::ftell(chan);
    in.at = 0;
    in.end = 0;
    in.done = false;
}

size_t linein_next(linein& in, char* line) {
    size_t n = 0;
    // A line may straddle two blocks; its second part is then appended at line + n.
    while (n < LINEIN_MAX && (in.at < in.end || fill(in))) {
        const char* from = in.block + in.at;
        size_t take = in.end - in.at;
        if (take > LINEIN_MAX - n) take = LINEIN_MAX - n;
        const void* nl = std::memchr(from, '\n', take);
        if (nl) take = static_cast<size_t>(static_cast<const char*>(nl) - from) + 1;
        std::memcpy(line + n, from, take);
        n += take;
        in.at += take;
        if (nl) break;
    }
    line[n] = '\0';
    return n;
}

long long linein_tell(const linein& in) { return in.base < 0 ? -1 : in.base + static_cast<long long>(in.at); }

void linein_stop(linein& in) {
    if (in.end > in.at) std::fseek(in.chan, -static_cast<long>(in.end - in.at), SEEK_CUR);
    in.at = in.end;
}
