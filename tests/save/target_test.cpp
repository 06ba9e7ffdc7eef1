// The file a save of a name replaces: the end of its chain of links, in its
// directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "save/target.h"
#include "support/harness.h"

namespace {

// The expected path, dir and base are compared only when err is 0, so failing cases leave them
// empty.
struct Case {
    const char* name;
    int err;
    std::string path, dir, base;
};

TEST(Target, NamesAndTheirLinksResolveToDirectoryAndLastPart) {
    TempDir dir;
    ASSERT_EQ(mkdir("sub", 0755), 0);
    write_file("sub/real", "x");
    ASSERT_EQ(symlink("sub/real", "lnk"), 0);
    // A relative link counts from the directory that holds it: "real" here means sub/real, not a
    // file beside sub.
    ASSERT_EQ(symlink("real", "sub/rel"), 0);
    ASSERT_EQ(symlink(dir.file("sub/real").c_str(), "abs"), 0);
    ASSERT_EQ(symlink("rel", "sub/chain"), 0);
    // l1 and l2 name each other, so the chain has no end and must give ELOOP.
    ASSERT_EQ(symlink("l2", "l1"), 0);
    ASSERT_EQ(symlink("l1", "l2"), 0);
    // Neither stnmfile nor d is made here: a name resolves before its file exists, and "d/" gives
    // EISDIR though there is no such directory.
    const Case cases[] = {
        {"stnmfile", 0, "stnmfile", ".", "stnmfile"},
        {"/stnmfile", 0, "/stnmfile", "/", "stnmfile"},
        {"d/e/kepfile", 0, "d/e/kepfile", "d/e", "kepfile"},
        {"lnk", 0, "sub/real", "sub", "real"},
        {"sub/rel", 0, "sub/real", "sub", "real"},
        {"sub/chain", 0, "sub/real", "sub", "real"},
        {"abs", 0, dir.file("sub/real"), dir.file("sub"), "real"},
        {"d/", EISDIR, "", "", ""},
        {"l1", ELOOP, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file_target t;
        ASSERT_EQ(find_target(c.name, t), c.err);
        if (c.err) continue;
        EXPECT_EQ(t.path, c.path);
        EXPECT_EQ(t.dir, c.dir);
        EXPECT_EQ(t.base, c.base);
    }
}

// Links and directories are seen through, whether the file is there yet or not.
TEST(Target, SameFileSeesThroughLinksAndDirectories) {
    TempDir dir;
    ASSERT_EQ(mkdir("sub", 0755), 0);
    write_file("sub/real", "x");
    ASSERT_EQ(symlink("sub/real", "lnk"), 0);
    ASSERT_EQ(symlink("sub", "dirlink"), 0);
    EXPECT_TRUE(same_file("lnk", "sub/real"));
    EXPECT_TRUE(same_file("./sub/../sub/real", "sub/real"));
    // Neither name exists yet, so the match has to come from the directories, dirlink leading to
    // sub, and the equal last part.
    EXPECT_TRUE(same_file("dirlink/new", "sub/new"));
    EXPECT_FALSE(same_file("sub/new", "sub/other"));
    // Here just one of the two exists.
    EXPECT_FALSE(same_file("sub/real", "sub/new"));
}

}  // namespace
