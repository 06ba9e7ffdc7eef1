#include "platform/cutname.h"

#include <algorithm>
#include <cstring>

#include "platform/shown.h"

namespace {

// Length of the extension of the last path component (its last dot and what
// follows); a dot that begins the component starts no extension.
size_t ext_len(const char* name, size_t n) {
    const char* base = name;
    for (const char* p = name; p < name + n; p++) {
        if (*p == '/') base = p + 1;
    }
    for (const char* p = name + n; p > base + 1; p--) {
        if (p[-1] == '.') return static_cast<size_t>(name + n - (p - 1));
    }
    return 0;
}

}  // namespace

void cut_name(char* out, size_t outsize, const char* name, size_t width) {
    if (outsize == 0) return;
    width = std::min(width, outsize - 1);
    size_t n = std::strlen(name);
    size_t k = 0;
    if (n <= width) {
        for (; k < n; k++) out[k] = shown_char(name[k]);
    } else if (width > 0) {
        // One cell for the mark; the end, where dates, numbers and the
        // extension stand, keeps three quarters of the rest and at least the
        // extension, the start at least one character (two cells or fewer
        // keep only the start).
        size_t room = width - 1;
        size_t tail =
            room < 2 ? 0 : std::min(std::max(room - std::max<size_t>(1, room / 4), ext_len(name, n)), room - 1);
        size_t head = room - tail;
        for (size_t i = 0; i < head; i++) out[k++] = shown_char(name[i]);
        out[k++] = CUT_MARK;
        for (size_t i = n - tail; i < n; i++) out[k++] = shown_char(name[i]);
    }
    out[k] = '\0';
}
