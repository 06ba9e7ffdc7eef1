// Epoch texts and day numbers of any value, through both conversions.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "readers/daynum.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char out[81];
    if (size >= sizeof(double)) {
        double d;
        // Copied bytewise, as data need not be aligned for a double; any bit pattern can come out,
        // NaN and infinities included.
        std::memcpy(&d, data, sizeof d);
        strdate(out, d);
        if (std::strlen(out) != DATELEN) std::abort();
    }
    // The copy adds the closing NUL that the raw input lacks.
    std::string text(reinterpret_cast<const char*>(data), size);
    double day = 0;
    epochdate(text.c_str(), &day);
    strdate(out, day);
    if (std::strlen(out) != DATELEN) std::abort();
    return 0;
}
