// The directory locks of a save are taken in one order whatever order the
// directories are named in, so that two runs never hold one each while
// waiting for the other's.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "save/lock.h"
#include "save/proc_locks.h"
#include "support/harness.h"

namespace {

// A child that locks the `n` directories, tells `ready_fd`, waits for a byte
// on `go_fd` (-1: none), and ends.
pid_t start_locker(const std::string* dirs, int n, int ready_fd, int go_fd) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    dir_locks locks;
    locks.lock(dirs, n);
    char c = 'r';
    if (ready_fd >= 0 && write(ready_fd, &c, 1) != 1) _exit(1);
    if (go_fd >= 0 && read(go_fd, &c, 1) != 1) _exit(1);
    _exit(0);
}

int status_of(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DirLocks, TheFirstInOrderIsWaitedForBeforeAnyOtherIsTaken) {
    TempDir dir;
    ASSERT_EQ(mkdir("a", 0755), 0);
    ASSERT_EQ(mkdir("b", 0755), 0);
    struct stat sa, sb;
    ASSERT_EQ(stat("a", &sa), 0);
    ASSERT_EQ(stat("b", &sb), 0);
    // The directories named highest first: a run that took them as named
    // would hold the higher while it waits for the lower.
    bool a_first = sa.st_ino < sb.st_ino;
    const std::string low = dir.file(a_first ? "a" : "b"), high = dir.file(a_first ? "b" : "a");
    const std::string both[2] = {high, low};

    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t holder = start_locker(&low, 1, ready[1], go[0]);
    ASSERT_GT(holder, 0);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "the first run did not take its lock";

    pid_t second = start_locker(both, 2, -1, -1);
    ASSERT_GT(second, 0);
    bool waits = false;
    for (int tries = 0; tries < 20000 && !(waits = waits_for_lock(second)); tries++) usleep(1000);
    EXPECT_TRUE(waits) << "the second run did not wait for the lower directory";
    EXPECT_FALSE(holds_lock(second)) << "the second run took the higher directory before the lower";
    ASSERT_EQ(write(go[1], "g", 1), 1);

    EXPECT_EQ(status_of(holder), 0);
    EXPECT_EQ(status_of(second), 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

}  // namespace
