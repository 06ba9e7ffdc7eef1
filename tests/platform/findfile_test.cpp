/*
 * Checks the DOS style file search on a POSIX system: name matching with wildcards, time stamps in
 * the packed DOS form, and the findfirst, findnext and findclose sequence. A search keeps an open
 * directory inside its ffblk from a successful findfirst until findnext runs out or findclose is
 * called, and the tests look at that pointer to see that it is released. The search tests run in a
 * temporary directory, so relative patterns meet only the files a test makes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/findfile.h"
#include "support/harness.h"

namespace {

TEST(Wildcards, MatchTable) {
    const struct {
        const char* pattern;
        const char* name;
        int match;
    } cases[] = {
        {"*.*", "README", 1},
        {"*.*", "a.b.c", 1},
        {"*", "x", 1},
        {"*.TXT", "news.txt", 1},
        {"*.txt", "NEWS.TXT", 1},
        {"*.TXT", "news.txt.bak", 0},
        {"*.TXT", "newstxt", 0},
        {"N?WS.*", "news.txt", 1},
        {"N?WS.*", "nws.txt", 0},
        {"?", "", 0},
        {"?", "ab", 0},
        {"a*b*c", "aXXbYYc", 1},
        {"a*b*c", "aXXbYY", 0},
        {"*a", "banana", 1},
        {"*an*a", "banana", 1},
        {"ab.*", "ab", 1},  // ".*" also takes names without a dot
        {"ab.*", "abc", 0},
        {"ab.*", "ab.", 1},
        {"*.d*", "xd", 0},  // only a final ".*" is widened
        {"", "a", 0},
        {"", "", 1},
        {"\xc3\xa9t\xc3\xa9.txt", "\xc3\xa9T\xc3\xa9.TXT", 1},  // only ASCII letters fold
        {"\xc3\xa9", "\xc3\x89", 0},
    };
    // A star has to try again when its first fit leads nowhere: for "*a" the first a of "banana"
    // is not its end, so the match must go on to the last one.
    for (const auto& c : cases) EXPECT_EQ(wcmatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST(DosTime, PackedForms) {
    struct tm tm {};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 31;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 59;
    // With -1 mktime finds out itself whether summer time applies; the stamp is expected in local
    // time, whatever the zone.
    tm.tm_isdst = -1;
    uint16_t date = 0, time = 0;
    dos_stamp(mktime(&tm), &date, &time);
    // The year counts from 1980, so 2026 is stored as 46, and the month counts from 1 where tm_mon
    // counts from 0.
    EXPECT_EQ(date, (46 << 9) | (12 << 5) | 31);
    // Seconds are stored in steps of two to fit five bits, so 59 becomes 29.
    EXPECT_EQ(time, (23 << 11) | (59 << 5) | 29);
    tm = {};
    tm.tm_year = 1975 - 1900;
    tm.tm_mday = 10;
    tm.tm_isdst = -1;
    dos_stamp(mktime(&tm), &date, &time);
    EXPECT_EQ(date, (0 << 9) | (1 << 5) | 1) << "before 1980 held at its first day";
    EXPECT_EQ(time, 0);
    tm = {};
    tm.tm_year = 2150 - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = 1;
    tm.tm_isdst = -1;
    dos_stamp(mktime(&tm), &date, &time);
    // Seven bits hold the year, so 1980 + 127 = 2107 is the last one that can be stored.
    EXPECT_EQ(date, (127 << 9) | (12 << 5) | 31) << "after 2107 held at its last day";
    EXPECT_EQ(time, (23 << 11) | (59 << 5) | 29);
}

class FindFile : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    // Runs one search to its end and returns the names sorted, because a directory gives its
    // entries in no fixed order. The attributes are added in the order found, so they do not line
    // up with the sorted names.
    std::vector<std::string> all(const char* pattern, int attrib, std::vector<int>* attrs = nullptr) {
        std::vector<std::string> names;
        ffblk b{};
        for (int r = findfirst(pattern, &b, attrib); r == 0; r = findnext(&b)) {
            names.emplace_back(b.ff_name);
            if (attrs) attrs->push_back(b.ff_attrib);
        }
        EXPECT_EQ(b.ff_reserved.dir, nullptr) << "search not closed at its end";
        std::sort(names.begin(), names.end());
        return names;
    }
    TempDir dir;
};

TEST_F(FindFile, AttributeMaskAddsDirectoriesAndHiddenNames) {
    write_file("f.txt", "");
    write_file(".h.txt", "");
    ASSERT_EQ(mkdir("d.txt", 0755), 0);
    ASSERT_EQ(mkdir(".hd", 0755), 0);
    // Plain files come with every mask. The bits only add to them, and a hidden directory such as
    // .hd needs both bits.
    EXPECT_EQ(all("*", 0), (std::vector<std::string>{"f.txt"}));
    EXPECT_EQ(all("*", FA_DIREC), (std::vector<std::string>{"d.txt", "f.txt"}));
    EXPECT_EQ(all("*", FA_HIDDEN), (std::vector<std::string>{".h.txt", "f.txt"}));
    std::vector<int> attrs;
    // The pattern also fits the entries "." and "..", which the search must leave out.
    EXPECT_EQ(all(".*", FA_HIDDEN | FA_DIREC, &attrs), (std::vector<std::string>{".h.txt", ".hd"}));
    std::sort(attrs.begin(), attrs.end());
    EXPECT_EQ(attrs, (std::vector<int>{FA_HIDDEN | FA_DIREC, FA_HIDDEN | FA_ARCH}));
}

TEST_F(FindFile, NothingFoundLeavesNoSearchOpen) {
    ffblk b{};
    EXPECT_EQ(findfirst("*.none", &b, 0), -1);
    EXPECT_EQ(b.ff_reserved.dir, nullptr);
    EXPECT_EQ(findfirst("missing/*", &b, 0), -1);
    EXPECT_EQ(findnext(&b), -1);
    std::string longpat(300, '*');
    EXPECT_EQ(findfirst(longpat.c_str(), &b, 0), -1);
}

TEST_F(FindFile, GivenUpSearchIsClosed) {
    write_file("a", "");
    write_file("b", "");
    ffblk b{};
    ASSERT_EQ(findfirst("*", &b, 0), 0);
    // Two files match and only one was taken, so the directory is still open here, and the caller
    // must close it.
    findclose(&b);
    EXPECT_EQ(b.ff_reserved.dir, nullptr);
    // After the close the second file is no longer delivered, although it was never returned.
    EXPECT_EQ(findnext(&b), -1);
}

}  // namespace
