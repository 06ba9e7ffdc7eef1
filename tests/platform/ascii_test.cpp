#include <gtest/gtest.h>

#include "platform/ascii.h"

namespace {

TEST(Ascii, FoldsLettersOnly) {
    const struct {
        char c, lower, upper;
    } cases[] = {
        {'a', 'a', 'A'},
        {'z', 'z', 'Z'},
        {'A', 'a', 'A'},
        {'Z', 'z', 'Z'},
        {'m', 'm', 'M'},
        // the neighbours of the letter runs
        {'@', '@', '@'},
        {'[', '[', '['},
        {'`', '`', '`'},
        {'{', '{', '{'},
        {'0', '0', '0'},
        {' ', ' ', ' '},
        {'\0', '\0', '\0'},
        // bytes above 127 are never letters, whatever the locale
        {'\xe9', '\xe9', '\xe9'},
        {'\xc9', '\xc9', '\xc9'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ascii_lower(c.c), c.lower) << static_cast<int>(c.c);
        EXPECT_EQ(ascii_upper(c.c), c.upper) << static_cast<int>(c.c);
    }
}

TEST(Ascii, ComparesWithoutCase) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"readme.txt", "README.TXT", 0},
        {"AO-10", "ao-10", 0},
        {"", "", 0},
        {"AB", "AB1", -1},  // a text that begins a longer one sorts first
        {"a", "B", -1},
        {"b", "A", 1},
        {"_A", "zz", 1},  // '_' sorts after the letters once they are upper case
        {"~x", "ZZ", 1},
        {"[", "a", 1},           // '[' is above 'A' but below 'a': the fold is to upper case
        {"\xe9t\xe9", "zz", 1},  // bytes compare unsigned
        {"a\xe9", "A\xc9", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ascii_casecmp(c.a, c.b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(ascii_casecmp(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

TEST(Ascii, ComparesOnlyTheViewedBytes) {
    // A fixed-width field without a terminator ends at its width.
    EXPECT_EQ(ascii_casecmp(std::string_view("NOAA 15xyz", 7), "noaa 15"), 0);
    EXPECT_EQ(ascii_casecmp(std::string_view("ab\0c", 4), std::string_view("AB\0C", 4)), 0);
    EXPECT_EQ(ascii_casecmp(std::string_view("ab\0c", 4), "ab"), 1);
}

}  // namespace
