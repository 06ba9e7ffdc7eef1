#include "platform/cutname.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string cut(const char* name, size_t width) {
    char out[128];
    cut_name(out, sizeof out, name, width);
    return out;
}

TEST(CutName, StartAndEndAroundTheMark) {
    const struct {
        const char* name;
        size_t width;
        const char* shown;
    } cases[] = {
        {"bulletin.txt", 12, "bulletin.txt"},  // fits exactly
        {"bulletin.txt", 40, "bulletin.txt"},
        {"nasa-2018-01-18.tle", 12, "na~01-18.tle"},      // three quarters of the rest for the end
        {"abcdefghijklmnop", 9, "ab~klmnop"},             // no extension
        {"x.a-very-long-extension", 12, "x~-extension"},  // the start keeps one character
        {"short.extension", 12, "s~.extension"},          // the whole extension when it fits
        {"dir.d/abcdefghijklmn", 9, "di~ijklmn"},         // a dot in a directory is no extension
        {"/tmp/.hiddenfilename", 9, "/t~lename"},         // nor a dot that begins the name
        {"a\x1b[2J\ab\r\ncdef.txt", 10, "a?~def.txt"},    // control bytes as stand-ins
        {"ABCDEFGHIJKL", 12, "ABCDEFGHIJKL"},             // fills the 12 cells exactly
        {"ABCDEFGHIJKLM", 12, "AB~EFGHIJKLM"},            // one too many
        {"\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b", 12, "??~?????????"},
        {"abcdef", 2, "a~"},  // the mark even in two cells
        {"ab", 1, "~"},
        {"a", 1, "a"},
        {"abcdef", 0, ""},
        {"", 5, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string s = cut(c.name, c.width);
        EXPECT_EQ(s, c.shown);
        EXPECT_LE(s.size(), c.width);
    }
}

TEST(CutName, WideRow) {
    std::string name(100, 'n');
    char out[81];
    cut_name(out, sizeof out, name.c_str(), 60);
    EXPECT_EQ(std::string(out), std::string(14, 'n') + "~" + std::string(45, 'n'));
}

TEST(CutName, NeverPassesTheBuffer) {
    char out[6];
    cut_name(out, sizeof out, "a-rather-long-name.txt", 40);
    EXPECT_EQ(std::string(out), "a~txt");
}

}  // namespace
