#include "platform/printer.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "platform/firstline.h"

extern char** environ;

namespace {

// While lp's errors are collected, how often to look whether lp has ended:
// a process lp left behind may hold its error pipe open long after.
constexpr int EXIT_CHECK_MS = 100;
constexpr size_t ERR_CHUNK = 512;

// One print job. Both pipe ends on our side are non-blocking, so feeding the
// listing and collecting lp's complaints never wait on each other: an lp that
// writes much on its standard error before it reads cannot stall the program.
struct printjob {
    FILE* stream = nullptr;
    pid_t pid = -1;
    int in = -1;   // lp's standard input
    int err = -1;  // lp's standard error
    firstline errline;
};

printjob job;
struct sigaction saved_pipe;

void close_fd(int* fd) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
}

// Reads what lp wrote on its standard error so far; closes the pipe at its end.
void collect_err() {
    char chunk[ERR_CHUNK];
    while (job.err >= 0) {
        ssize_t n = read(job.err, chunk, sizeof chunk);
        if (n > 0) {
            firstline_feed(&job.errline, chunk, static_cast<size_t>(n));
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            close_fd(&job.err);
        } else if (errno == EAGAIN) {
            return;
        }
    }
}

// The stream's write: waits until lp can take more, collecting its errors
// meanwhile.
ssize_t job_write(void*, const char* data, size_t n) {
    size_t done = 0;
    while (done < n) {
        pollfd p[2] = {{job.in, POLLOUT, 0}, {job.err, POLLIN, 0}};
        if (poll(p, job.err >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (job.err >= 0 && p[1].revents) collect_err();
        if (!p[0].revents) continue;
        ssize_t w = write(job.in, data + done, n - done);
        if (w > 0) {
            done += static_cast<size_t>(w);
        } else if (w == 0 || (errno != EINTR && errno != EAGAIN)) {
            break;
        }
    }
    return done > 0 ? static_cast<ssize_t>(done) : -1;
}

int job_close(void*) {
    close_fd(&job.in);
    return 0;
}

// Child side of the spawn: the listing pipe on standard input, /dev/null for
// standard output, the error pipe on standard error, and the default SIGPIPE
// action even when ours was ignored when the program started (an ignored
// signal survives exec).
int spawn_lp(int readfd, int errfd, pid_t* pid) {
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
        !(rc = posix_spawn_file_actions_adddup2(&fa, errfd, STDERR_FILENO)) &&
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

// Collects lp's errors until the pipe ends or lp has ended, then reaps lp.
// Returns 0, or -1 with errno set when lp cannot be waited for.
int finish_lp(int* status) {
    while (job.err >= 0) {
        pollfd p = {job.err, POLLIN, 0};
        int n = poll(&p, 1, EXIT_CHECK_MS);
        if (n > 0) {
            collect_err();
        } else if (n < 0 && errno != EINTR) {
            close_fd(&job.err);
        } else if (n == 0) {
            pid_t done = waitpid(job.pid, status, WNOHANG);
            if (done == job.pid) {
                collect_err();
                close_fd(&job.err);
                return 0;
            }
            if (done < 0 && errno != EINTR) {
                int e = errno;
                close_fd(&job.err);
                errno = e;
                return -1;
            }
        }
    }
    return wait_lp(job.pid, status);
}

int lp_error(char* why, size_t whylen, int err) {
    std::snprintf(why, whylen, "lp: %s", std::strerror(err));
    return -1;
}

void close_pair(int fds[2]) {
    close(fds[0]);
    close(fds[1]);
}

}  // namespace

FILE* prn_open(char* why, size_t whylen) {
    int in[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0) {
        lp_error(why, whylen, errno);
        return nullptr;
    }
    if (pipe2(err, O_CLOEXEC) != 0) {
        lp_error(why, whylen, errno);
        close_pair(in);
        return nullptr;
    }
    pid_t pid;
    int rc = spawn_lp(in[0], err[1], &pid);
    close(in[0]);
    close(err[1]);
    if (rc) {
        close(in[1]);
        close(err[0]);
        lp_error(why, whylen, rc);
        return nullptr;
    }
    job.pid = pid;
    job.in = in[1];
    job.err = err[0];
    firstline_reset(&job.errline);
    fcntl(job.in, F_SETFL, O_NONBLOCK);
    fcntl(job.err, F_SETFL, O_NONBLOCK);
    cookie_io_functions_t io{};
    io.write = job_write;
    io.close = job_close;
    FILE* f = fopencookie(nullptr, "w", io);
    if (!f) {
        int e = errno;
        close_fd(&job.in);
        int status;
        finish_lp(&status);
        job.pid = -1;
        lp_error(why, whylen, e);
        return nullptr;
    }
    ignore_sigpipe();
    job.stream = f;
    return f;
}

int prn_flush(char* why, size_t whylen) {
    if (!job.stream) return 0;
    bool sent = !std::ferror(job.stream);
    if (std::fclose(job.stream) != 0) sent = false;
    job.stream = nullptr;
    int status = 0;
    int waited = finish_lp(&status);
    int err = errno;
    job.pid = -1;
    restore_sigpipe();
    if (waited != 0) return lp_error(why, whylen, err);
    if (WIFSIGNALED(status)) {
        std::snprintf(why, whylen, "lp ended by signal %d", WTERMSIG(status));
        return -1;
    }
    if (WEXITSTATUS(status) != 0) {
        if (job.errline.len > 0) {
            std::snprintf(why, whylen, "%s", job.errline.text);
        } else {
            std::snprintf(why, whylen, "lp ended with status %d", WEXITSTATUS(status));
        }
        return -1;
    }
    if (!sent) {
        std::snprintf(why, whylen, "%s", "lp did not take the whole listing");
        return -1;
    }
    return 0;
}
