// The rescue pair of a run that cannot save: both files whole or neither,
// private, and a size limit a reported failure.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "save/rescue.h"
#include "store/slots.h"
#include "store/tables.h"
#include "store/znfiles.h"
#include "store/znwrite.h"
#include "support/harness.h"

namespace {

std::vector<std::string> rescue_files(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.find(".rescue-") != std::string::npos || n.rfind(".orbmend-", 0) == 0) names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Rescue : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        clrzn(znsn, znkep, 0, NSLOTS - 1);
    }
    TempDir dir;
};

// Readable by the user alone, wherever they land (the temporary directory
// too), and complete.
TEST_F(Rescue, FilesArePrivateAndWhole) {
    umask(022);
    std::string names, keps;
    ASSERT_EQ(zn_rescue(names, keps), 0);
    EXPECT_EQ(names, "./stnmfile.rescue-1");
    EXPECT_EQ(keps, "./kepfile.rescue-1");
    for (const std::string& p : {names, keps}) {
        struct stat st;
        ASSERT_EQ(stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
    }
    EXPECT_EQ(read_file(names).size(), SN_FILESIZE);
    EXPECT_EQ(read_file(keps).size(), KEP_FILESIZE);
    EXPECT_EQ(rescue_files("."), (std::vector<std::string>{"kepfile.rescue-1", "stnmfile.rescue-1"}));
}

// A number that one of the two files already has is passed over whole: the
// name file never keeps a number its partner could not take.
TEST_F(Rescue, NoRescueFileStaysWithoutItsPartner) {
    write_file("kepfile.rescue-1", "an earlier rescue");
    std::string names, keps;
    ASSERT_EQ(zn_rescue(names, keps), 0);
    EXPECT_EQ(names, "./stnmfile.rescue-2");
    EXPECT_EQ(keps, "./kepfile.rescue-2");
    EXPECT_EQ(read_file("kepfile.rescue-1"), "an earlier rescue");
    EXPECT_EQ(rescue_files("."),
              (std::vector<std::string>{"kepfile.rescue-1", "kepfile.rescue-2", "stnmfile.rescue-2"}));
}

// With a file size limit the name file would fit and the Kep file not: the
// rescue fails with the reason, the program is not ended by the signal,
// and no place keeps half a pair.
TEST_F(Rescue, ASizeLimitIsAReportedFailure) {
    ASSERT_EQ(mkdir("home", 0755), 0);
    setenv("HOME", dir.file("home").c_str(), 1);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        struct rlimit lim = {10000, 10000};
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(99);
        std::string names, keps;
        _exit(zn_rescue(names, keps));
    }
    int status = 0;
    waitpid(child, &status, 0);
    setenv("HOME", dir.path().c_str(), 1);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_NE(WEXITSTATUS(status), 99) << "no size limit here";
    EXPECT_EQ(WEXITSTATUS(status), EFBIG);
    EXPECT_EQ(rescue_files("."), std::vector<std::string>{});
    EXPECT_EQ(rescue_files("home"), std::vector<std::string>{});
}

// Any two files: each rescue file is named after its own file and holds its
// content, in the first file's directory, or the second's when the first's
// takes nothing.
TEST_F(Rescue, AnyPairGoesToTheFirstPlaceThatTakesBoth) {
    ASSERT_EQ(mkdir("a", 0755), 0);
    ASSERT_EQ(mkdir("b", 0755), 0);
    const std::string one = "first content", two(5000, 't');
    auto part = [](const char* name, const std::string& data) {
        return rescue_part{
            name, rescue_base(name, "fallback"), reinterpret_cast<const uint8_t*>(data.data()), data.size(), {}};
    };
    rescue_part first = part("a/names", one), second = part("b/keps", two);
    ASSERT_EQ(rescue_pair(first, second), 0);
    EXPECT_EQ(first.path, "a/names.rescue-1");
    EXPECT_EQ(second.path, "a/keps.rescue-1");
    EXPECT_EQ(read_file(first.path), one);
    EXPECT_EQ(read_file(second.path), two);

    rescue_part lost = part("gone/names", one), kept = part("b/", two);
    ASSERT_EQ(rescue_pair(lost, kept), 0);
    EXPECT_EQ(lost.path, "b/names.rescue-1");
    EXPECT_EQ(kept.path, "b/fallback.rescue-1");
    EXPECT_EQ(read_file(kept.path), two);
    EXPECT_EQ(rescue_files("a"), (std::vector<std::string>{"keps.rescue-1", "names.rescue-1"}));
    EXPECT_EQ(rescue_files("b"), (std::vector<std::string>{"fallback.rescue-1", "names.rescue-1"}));
}

}  // namespace
