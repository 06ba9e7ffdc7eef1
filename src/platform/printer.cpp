#include "platform/printer.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace {

FILE* job = nullptr;
pid_t job_pid = -1;
struct sigaction saved_pipe;

// Child side of the spawn: the pipe on standard input, /dev/null for the
// rest, and the default SIGPIPE action even when ours was ignored when the
// program started (an ignored signal survives exec).
int spawn_lp(int readfd, pid_t* pid) {
    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    int rc = posix_spawn_file_actions_init(&fa);
    if (rc) return rc;
    rc = posix_spawnattr_init(&attr);
    if (rc) {
        posix_spawn_file_actions_destroy(&fa);
        return rc;
    }
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    char lp[] = "lp";
    char opt[] = "-s";
    char* argv[] = {lp, opt, nullptr};
    if (!(rc = posix_spawn_file_actions_adddup2(&fa, readfd, STDIN_FILENO)) &&
        !(rc = posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0)) &&
        !(rc = posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0)) &&
        !(rc = posix_spawnattr_setsigdefault(&attr, &defaults)) &&
        !(rc = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF)))
        rc = posix_spawnp(pid, "lp", &fa, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    return rc;
}

void ignore_sigpipe() {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGPIPE, &ign, &saved_pipe);
}

void restore_sigpipe() { sigaction(SIGPIPE, &saved_pipe, nullptr); }

int wait_lp(pid_t pid, int* status) {
    for (;;) {
        if (waitpid(pid, status, 0) == pid) return 0;
        if (errno != EINTR) return -1;
    }
}

}  // namespace

FILE* prn_open(char* why, size_t whylen) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        std::snprintf(why, whylen, "lp: %s", std::strerror(errno));
        return nullptr;
    }
    pid_t pid;
    int rc = spawn_lp(fds[0], &pid);
    close(fds[0]);
    if (rc) {
        close(fds[1]);
        std::snprintf(why, whylen, "lp: %s", std::strerror(rc));
        return nullptr;
    }
    FILE* f = fdopen(fds[1], "w");
    if (!f) {
        int err = errno;
        close(fds[1]);
        int status;
        wait_lp(pid, &status);
        std::snprintf(why, whylen, "lp: %s", std::strerror(err));
        return nullptr;
    }
    ignore_sigpipe();
    job = f;
    job_pid = pid;
    return f;
}

int prn_flush(char* why, size_t whylen) {
    if (!job) return 0;
    bool sent = !std::ferror(job);
    if (std::fclose(job) != 0) sent = false;
    job = nullptr;
    int status = 0;
    int waited = wait_lp(job_pid, &status);
    int err = errno;
    job_pid = -1;
    restore_sigpipe();
    if (waited != 0) {
        std::snprintf(why, whylen, "lp: %s", std::strerror(err));
        return -1;
    }
    if (WIFSIGNALED(status)) {
        std::snprintf(why, whylen, "lp ended by signal %d", WTERMSIG(status));
        return -1;
    }
    if (WEXITSTATUS(status) != 0) {
        std::snprintf(why, whylen, "lp ended with status %d", WEXITSTATUS(status));
        return -1;
    }
    if (!sent) {
        std::snprintf(why, whylen, "%s", "lp did not take the whole listing");
        return -1;
    }
    return 0;
}
