/*
 * Checks that fopen_regular gives a stream for a regular file, or a symlink that leads to one, and
 * null for a directory, a FIFO, a device, a missing file opened for reading or an unknown mode.
 * Written streams are closed before the file is read back, since stdio may hold the text in its
 * buffer until then.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/regfile.h"
#include "support/harness.h"

namespace {

class RegularFile : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    TempDir dir;
};

TEST_F(RegularFile, OnlyRegularFilesOpen) {
    write_file("f.txt", "abc");
    ASSERT_EQ(mkdir("d", 0755), 0);
    // Opening a FIFO for reading with plain fopen blocks until a writer comes, so a check made too
    // late would hang here instead of failing.
    ASSERT_EQ(mkfifo("p", 0644), 0);
    ASSERT_EQ(symlink("f.txt", "l"), 0);
    const struct {
        const char* name;
        const char* mode;
        bool opens;
    } cases[] = {
        {"f.txt", "rt", true},    {"l", "rt", true},  {"d", "rt", false},         {"p", "rt", false},
        {"missing", "rt", false}, {"d", "wb", false}, {"/dev/null", "rb", false}, {"f.txt", "x", false},
    };
    for (const auto& c : cases) {
        FILE* f = fopen_regular(c.name, c.mode);
        EXPECT_EQ(f != nullptr, c.opens) << c.name << " " << c.mode;
        if (f) std::fclose(f);
    }
}

TEST_F(RegularFile, ModesReadWriteAppend) {
    write_file("f.txt", "abc");
    FILE* f = fopen_regular("f.txt", "rt");
    ASSERT_NE(f, nullptr);
    char line[8] = {};
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "abc");
    std::fclose(f);
    f = fopen_regular("f.txt", "at");
    ASSERT_NE(f, nullptr);
    std::fputs("de", f);
    std::fclose(f);
    EXPECT_EQ(read_file("f.txt"), "abcde");
    f = fopen_regular("f.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("z", f);
    std::fclose(f);
    EXPECT_EQ(read_file("f.txt"), "z");
    // Mode "wb" creates a missing file, where "rt" on a missing name gives null.
    f = fopen_regular("new.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(file_exists("new.txt"));
}

}  // namespace
