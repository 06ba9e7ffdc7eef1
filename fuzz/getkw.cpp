// The keyword classifier walked along a text as the keyword reader does.
#include "readers/getkw.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "readers/blkstp.h"

namespace {
bool known(int t) { return (t >= 1 && t <= 17) || (t >= 50 && t <= 52) || t == 99; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    char* str = text.data();
    char* end = str + text.size();
    char* p = str;
    int type;
    char* v;
    while (char* kw = getkw(p, &type, &v)) {
        // The value must begin past its keyword, so p moves forward on each turn and the walk
        // ends; v == end, the closing NUL, is allowed.
        if (!known(type) || kw < p || kw > end || v <= kw || v > end) std::abort();
        p = v;
    }
    // Neither is initialised above, so getkw must set both even when its first call finds no
    // keyword.
    if (type != 0 || v != nullptr) std::abort();
    blkstp(str);
    return 0;
}
