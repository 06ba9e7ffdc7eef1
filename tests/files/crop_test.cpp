/*
 * Checks that shown_crop<N> keeps a name of up to N characters, cuts a longer one to N - 1
 * characters and a tilde, and shows control bytes as question marks.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/crop.h"

namespace {

TEST(Crop, LongNameShowsTilde) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"KEPS.TXT", "KEPS.TXT"},
        {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},           // fills the 12 cells exactly
        {"ABCDEFGHIJKLM", "ABCDEFGHIJK~"},          // one too many
        {"a-very-long-bulletin-name.txt", "a-very-long~"},
        {"a\x1b[2Jb", "a?[2Jb"},                    // control bytes never reach the terminal
        {"\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b", "???????????~"},
    };
    for (const auto& c : cases) {
        char out[14];
        shown_crop<12>(out, c.name);
        EXPECT_STREQ(out, c.shown) << c.name;
    }
}

// In a single cell the tilde takes all the room: N - 1 leaves no character of the name.
TEST(Crop, OneCell) {
    char out[3];
    shown_crop<1>(out, "a");
    EXPECT_STREQ(out, "a");
    shown_crop<1>(out, "ab");
    EXPECT_STREQ(out, "~");
}

TEST(Crop, WideRow) {
    std::string name(100, 'n');
    char out[62];
    shown_crop<60>(out, name.c_str());
    EXPECT_EQ(std::string(out), std::string(59, 'n') + "~");
}

}  // namespace
