/*
 * Checks the splitting of a path into directory, name and extension and the joining of such parts.
 * fnsplit returns flags for the parts it found, or -1 when a part does not fit; fnmerge returns
 * the length written, or -1. Neither shortens a part to make it fit, since a cut path could name
 * another file.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/fnpath.h"

namespace {

TEST(PathSplit, PartsAndFlags) {
    // The extension starts at the last dot after the last slash, so "arc.tar.gz" gives "arc.tar"
    // and ".gz". Leading blanks are skipped. A name that is nothing but an extension, such as
    // ".profile", still sets FN_FILENAME.
    const struct {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
        int flags;
    } cases[] = {
        {"bulletin.txt", "", "bulletin", ".txt", FN_FILENAME | FN_EXTENSION},
        {"data/*.TXT", "data/", "*", ".TXT", FN_DIRECTORY | FN_FILENAME | FN_EXTENSION | FN_WILDCARDS},
        {"/tmp/a.b/c", "/tmp/a.b/", "c", "", FN_DIRECTORY | FN_FILENAME},
        {"/tmp/", "/tmp/", "", "", FN_DIRECTORY},
        {"", "", "", "", 0},
        {"  x?z", "", "x?z", "", FN_FILENAME | FN_WILDCARDS},
        {"arc.tar.gz", "", "arc.tar", ".gz", FN_FILENAME | FN_EXTENSION},
        {".profile", "", "", ".profile", FN_FILENAME | FN_EXTENSION},
        {"a.*", "", "a", ".*", FN_FILENAME | FN_EXTENSION | FN_WILDCARDS},
        {"d*r/file", "d*r/", "file", "", FN_DIRECTORY | FN_FILENAME},  // wildcards count in the name only
        {"name.", "", "name", ".", FN_FILENAME | FN_EXTENSION},
    };
    for (const auto& c : cases) {
        fnparts p;
        EXPECT_EQ(fnsplit(c.path, &p), c.flags) << c.path;
        EXPECT_STREQ(p.drive, "") << c.path;
        EXPECT_STREQ(p.dir, c.dir) << c.path;
        EXPECT_STREQ(p.name, c.name) << c.path;
        EXPECT_STREQ(p.ext, c.ext) << c.path;
    }
}

TEST(PathSplit, TooLongIsRefusedNotCut) {
    fnparts p;
    std::string longname(FN_PART, 'n');
    EXPECT_EQ(fnsplit(longname.c_str(), &p), -1);
    std::string longdir = std::string(FN_PART, 'd') + "/x";
    EXPECT_EQ(fnsplit(longdir.c_str(), &p), -1);
    // FN_PART includes the terminator, so a part may have at most FN_PART - 1 characters.
    std::string fits(FN_PART - 1, 'n');
    EXPECT_EQ(fnsplit(fits.c_str(), &p), FN_FILENAME);
    EXPECT_EQ(std::string(p.name), fits);
}

TEST(PathMerge, JoinsWithASeparator) {
    const struct {
        const char* dir;
        const char* name;
        const char* ext;
        const char* out;
    } cases[] = {
        {"", "*", ".*", "*.*"},
        {"data/", "news", ".txt", "data/news.txt"},
        {"data", "news", ".txt", "data/news.txt"},
        {"/", "etc", "", "/etc"},
    };
    for (const auto& c : cases) {
        char out[65];
        EXPECT_EQ(fnmerge(out, sizeof out, "", c.dir, c.name, c.ext), static_cast<int>(std::string(c.out).size()));
        EXPECT_STREQ(out, c.out);
    }
}

TEST(PathMerge, TooLongIsRefused) {
    char out[65];
    std::string dir(60, 'd');
    // The parts need 60 + 1 + 4 + 4 = 69 characters, and a buffer of 65 holds 64 and the
    // terminator. On refusal the buffer is left as an empty string.
    EXPECT_EQ(fnmerge(out, sizeof out, "", dir.c_str(), "name", ".txt"), -1);
    EXPECT_STREQ(out, "");
    // The largest result that fits: 55 + 1 for the added slash + 4 + 4 = 64.
    EXPECT_EQ(fnmerge(out, sizeof out, "", std::string(55, 'd').c_str(), "name", ".txt"), 64);
}

}  // namespace
