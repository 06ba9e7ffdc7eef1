// The header: its banner, and names too long for their lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "shell/header.h"
#include "support/harness.h"
#include "support/script_console.h"

namespace {

TEST(Header, BannerNamesTheConfiguredVersionAndDate) {
    reset_program_state();
    ScriptConsole con;
    pheader(1);
    EXPECT_EQ(screen_line(1), "Orbmend " ORBMEND_VERSION " - orbital element files for Zenora - " ORBMEND_RELEASE_DATE);
}

// A descriptor's name as the header and the exit report show it.
TEST(Header, NameOrNoFile) {
    const std::string longest(64, 'k');
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"", "<No File>"},
        {"kepfile", "kepfile"},
        {"dir/stnmfile", "dir/stnmfile"},
        {"a\nb\x1b"
         "c",
         "a?b?c"},  // a picked name may hold control bytes
        {longest, longest},
    };
    for (const auto& c : cases) {
        char out[sizeof ifile::name];
        shown_fname(out, c.name.c_str());
        EXPECT_EQ(std::string(out), c.shown) << c.name;
    }
}

class HeaderCut : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    ScriptConsole con;
};

std::string chars(char c, size_t n) { return std::string(n, c); }

// Names that do not fit are cut on the screen, start and end kept around a
// '~'; no line wraps, so the rows below stay as they were.
TEST_F(HeaderCut, LongNamesAreCutAndNeverWrap) {
    const std::string dir = "/home/someone/orbits/2018/";
    const std::string bulletin = dir + "nasa-2018-01-18-complete-set.tle";  // 58 characters
    std::snprintf(df.name, sizeof df.name, "%s", bulletin.c_str());
    std::snprintf(sf.name, sizeof sf.name, "%s", chars('s', 64).c_str());
    std::snprintf(kf.name, sizeof kf.name, "%s", chars('k', 64).c_str());
    std::snprintf(lf.name, sizeof lf.name, "%s", chars('l', 64).c_str());
    gotoxy(1, 6);
    cputs("row six");
    pheader(0);
    // "Using %s as Keplerian Data file" leaves 51 cells: 12 of the start, '~', 38 of the end.
    EXPECT_EQ(screen_line(2),
              "Using " + bulletin.substr(0, 12) + "~" + bulletin.substr(58 - 38) + " as Keplerian Data file");
    // Two long names share the 53 cells of line 3.
    EXPECT_EQ(screen_line(3), "Using " + chars('s', 6) + "~" + chars('s', 19) + " and " + chars('k', 6) + "~" +
                                  chars('k', 20) + " as Zenora files");
    EXPECT_EQ(screen_line(4), "Using " + chars('l', 15) + "~" + chars('l', 45) + " as List file");
    for (int r = 2; r <= 4; r++) EXPECT_EQ(screen_line(r).size(), 80u) << r;
    EXPECT_EQ(screen_line(5), "");
    EXPECT_EQ(screen_line(6), "row six");
    EXPECT_EQ(screen().cx, 1);
    EXPECT_EQ(screen().cy, 5);
    // Only the drawing was cut.
    EXPECT_EQ(std::string(df.name), bulletin);
    EXPECT_EQ(std::string(sf.name), chars('s', 64));
}

TEST_F(HeaderCut, RoomOfLineThreeGoesWhereItIsNeeded) {
    const struct {
        size_t ls, lk;
        std::string row3;
    } cases[] = {
        // Both fit exactly: the line ends in column 80, nothing cut.
        {20, 33, "Using " + chars('s', 20) + " and " + chars('k', 33) + " as Zenora files"},
        // A short first name keeps all; the second takes the rest.
        {7, 64, "Using " + chars('s', 7) + " and " + chars('k', 11) + "~" + chars('k', 34) + " as Zenora files"},
        {64, 9, "Using " + chars('s', 10) + "~" + chars('s', 33) + " and " + chars('k', 9) + " as Zenora files"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.row3);
        std::snprintf(sf.name, sizeof sf.name, "%s", chars('s', c.ls).c_str());
        std::snprintf(kf.name, sizeof kf.name, "%s", chars('k', c.lk).c_str());
        pheader(1);
        EXPECT_EQ(screen_line(3), c.row3);
        EXPECT_EQ(screen_line(4), "Using kepdata.dmp as List file");
    }
}

// A name of exactly the room is shown whole; one more character is cut.
TEST_F(HeaderCut, NameThatJustFitsIsWhole) {
    std::snprintf(df.name, sizeof df.name, "%s", chars('d', 51).c_str());
    pheader(1);
    EXPECT_EQ(screen_line(2), "Using " + chars('d', 51) + " as Keplerian Data file");
    EXPECT_EQ(screen_line(3), "Using stnmfile and kepfile as Zenora files");
    std::snprintf(df.name, sizeof df.name, "%s", chars('d', 52).c_str());
    pheader(1);
    EXPECT_EQ(screen_line(2), "Using " + chars('d', 12) + "~" + chars('d', 38) + " as Keplerian Data file");
}

}  // namespace
