#include "readers/bulletinend.h"

#include <cerrno>
#include <cstring>

#include "readers/chanfault.h"

#include "readers/getkw.h"
#include "readers/tleline.h"

namespace {

// The end of the file that the checks read: more lines than a set or a
// block has, whatever trails after them.
constexpr long TAIL = 8192;

// A seek that failed: on a stream that cannot seek (a pipe) there is no
// tail to check, any other failure is the read's error, in *why.
bool seek_failed(int* why) {
    if (errno != ESPIPE) *why = errno != 0 ? errno : EIO;
    return false;
}

// Puts the stream at the first line that begins in the last TAIL bytes.
// False when the stream cannot seek, the file is empty or a seek fails
// (*why then tells why); *unended tells whether its last byte is no line feed.
bool seek_tail(FILE* chan, bool* unended, int* why) {
    errno = 0;
    if (std::fseek(chan, 0, SEEK_END) != 0) return seek_failed(why);
    const long size = std::ftell(chan);
    if (size <= 0) return false;
    if (!chan_seek(chan, size - 1, why)) return false;
    *unended = std::fgetc(chan) != '\n';
    const long from = size > TAIL ? size - TAIL : 0;
    if (!chan_seek(chan, from, why)) return false;
    if (from > 0) {
        // The line the tail begins inside is not read.
        for (int c = std::fgetc(chan); c != EOF && c != '\n';) c = std::fgetc(chan);
    }
    return true;
}

}  // namespace

bool nasa_ends_inside(FILE* chan, int* why) {
    bool unended;
    bool cut = false;
    if (seek_tail(chan, &unended, why)) {
        tleline l, last, before;
        bool has_last = false, has_before = false;
        int lineno = 0;
        while (readtle(chan, &lineno, l)) {
            if (tle_blank(l) || tle_comment(l)) continue;
            if (has_last) before = last;
            has_before = has_last;
            last = l;
            has_last = true;
        }
        cut = has_last && tle_ends_inside(last, has_before ? &before : nullptr);
    }
    chan_failed(chan, why);
    return cut;
}

bool text_ends_inside(FILE* chan, int* why) {
    bool unended = false;
    bool cut = false;
    if (seek_tail(chan, &unended, why) && unended) {
        // The keyword that ends a block, as the block before the last ends:
        // a last line of another keyword, or a stray line after a block
        // that does not end so, was cut.
        int ended = KW_NONE;  // the block before the last: its last keyword
        int last_kw = KW_NONE;
        int type = KW_NONE;
        bool empty_value = false;
        tleline l;
        int lineno = 0;
        while (readtle(chan, &lineno, l)) {
            if (tle_blank(l)) continue;
            char* value;
            char text[sizeof l.text];
            std::memcpy(text, l.text, sizeof text);
            getkw(text, &type, &value);
            if (type == KW_NAME && last_kw != KW_NONE) ended = last_kw;
            if (type != KW_NONE) last_kw = type;
            empty_value = type != KW_NONE && (!value || *value == '\0');
        }
        if (ended != KW_NONE) cut = empty_value || last_kw != ended;
    }
    chan_failed(chan, why);
    return cut;
}
