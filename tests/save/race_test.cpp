// Two copies of the program saving one pair at once: the second waits for
// the first's lock, then finds the files changed and writes nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "save/proc_locks.h"
#include "save/save.h"
#include "save/steps.h"
#include "support/harness.h"

namespace {

enum { SAVED = 0, FOUND_CHANGED = 2, OTHER_FAILURE = 3 };

int go_fd = -1;
int ready_fd = -1;

// The first copy stops after its last test of the files, just before it
// writes, until the parent lets it go on.
void stop_before_writing(int step, int, int) {
    if (step != STEP_ROLLBACK_SYNCED) return;
    char c = 'r';
    if (write(ready_fd, &c, 1) != 1 || read(go_fd, &c, 1) != 1) _exit(OTHER_FAILURE);
}

// A copy of the program that read both files before either copy saved, and
// now saves its own version of them.
pid_t start_copy(char version, const file_seen& s, const file_seen& k, step_hook hook) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    file_seen sseen = s, kseen = k;
    std::string names(3600, version), keps(17800, version);
    save_part parts[2] = {{"stnmfile", reinterpret_cast<const uint8_t*>(names.data()), names.size(), &sseen, 0},
                          {"kepfile", reinterpret_cast<const uint8_t*>(keps.data()), keps.size(), &kseen, 0}};
    set_step_hook(hook);
    if (save_files(parts, 2) == 0) _exit(SAVED);
    _exit(parts[0].err == SAVE_CHANGED || parts[1].err == SAVE_CHANGED ? FOUND_CHANGED : OTHER_FAILURE);
}

int status_of(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Race, TwoCopiesSavingAHardLinkedPairNeverInterleave) {
    reset_program_state();
    TempDir dir;
    write_file("stnmfile", "old names");
    write_file("kepfile", "old keps");
    ASSERT_EQ(link("stnmfile", "stnm-link"), 0);
    ASSERT_EQ(link("kepfile", "kep-link"), 0);
    file_seen s{}, k{};
    struct stat st;
    ASSERT_EQ(stat("stnmfile", &st), 0);
    seen_present(s, st);
    ASSERT_EQ(stat("kepfile", &st), 0);
    seen_present(k, st);

    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    ready_fd = ready[1];
    go_fd = go[0];
    pid_t first = start_copy('A', s, k, stop_before_writing);
    ASSERT_GT(first, 0);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "the first copy did not come to its writes";

    // The second copy runs while the first holds its lock: it must wait for
    // it, not save past it.
    pid_t second = start_copy('B', s, k, nullptr);
    ASSERT_GT(second, 0);
    bool second_ended = false;
    for (int tries = 0; tries < 20000 && !waits_for_lock(second); tries++) {
        int status;
        if (waitpid(second, &status, WNOHANG) == second) {
            second_ended = true;
            EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == SAVED) << "the second copy saved past the lock";
            break;
        }
        usleep(1000);
    }
    EXPECT_FALSE(second_ended) << "the second copy did not wait for the first";
    ASSERT_EQ(write(go[1], "g", 1), 1);

    EXPECT_EQ(status_of(first), SAVED);
    if (!second_ended) {
        EXPECT_EQ(status_of(second), FOUND_CHANGED);
    }
    EXPECT_EQ(read_file("stnmfile"), std::string(3600, 'A'));
    EXPECT_EQ(read_file("kepfile"), std::string(17800, 'A'));
    EXPECT_EQ(read_file("stnm-link"), std::string(3600, 'A'));
    EXPECT_EQ(read_file("kep-link"), std::string(17800, 'A'));
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

}  // namespace
