/*
 * Compares inttext with snprintf's zero-padded output over many values, widths and buffer sizes,
 * byte for byte.
 */
#include "readers/inttext.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// The text is printf's, character for character, also when it is cut short.
TEST(IntText, WritesWhatPrintfWrites) {
    std::mt19937_64 rng(5);
    std::vector<long> values = {0, 1, -1, 9, 10, -10, 42, -42, 99999, -9999, 100000, LONG_MAX, LONG_MIN};
    // Random shifts spread the values over all magnitudes, where unshifted ones would nearly all
    // be huge.
    for (int n = 0; n < 2000; n++) values.push_back(static_cast<long>(rng()) >> (rng() % 64));
    for (long v : values) {
        for (int width : {0, 1, 5, 8, 25}) {
            for (size_t cap : {1u, 3u, 6u, 20u, 30u}) {
                SCOPED_TRACE(std::to_string(v) + " width " + std::to_string(width) + " cap " + std::to_string(cap));
                char want[40], got[40];
                std::memset(want, 'x', sizeof want);
                std::memset(got, 'x', sizeof got);
                int full = std::snprintf(want, cap, "%0*ld", width, v);
                size_t len = inttext(got, cap, v, width);
                // snprintf returns the uncut length, inttext the stored one: 99999 at width 8 in 6
                // bytes gives "00099", so 8 against 5.
                EXPECT_EQ(len, std::min(static_cast<size_t>(full), cap - 1));
                EXPECT_EQ(std::memcmp(want, got, sizeof want), 0) << got << " != " << want;
            }
        }
    }
}

}  // namespace
