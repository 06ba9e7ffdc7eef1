/*
 * Compares two texts byte by byte through ascii_upper; the unsigned casts make bytes above 127
 * sort after ASCII.
 */
#include "platform/ascii.h"

int ascii_casecmp(std::string_view a, std::string_view b) {
    for (size_t k = 0; k < a.size() && k < b.size(); k++) {
        auto x = static_cast<unsigned char>(ascii_upper(a[k]));
        auto y = static_cast<unsigned char>(ascii_upper(b[k]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}
