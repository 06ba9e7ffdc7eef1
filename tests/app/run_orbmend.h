#pragma once
// Runs the built orbmend as cron would: in the working directory, with
// standard input from /dev/null (or the descriptor `in_fd`), standard output
// and error caught (or standard output into the file `out_to`), and SIGXFSZ
// at its default, whatever the test does with it.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/harness.h"

extern char** environ;

struct Ran {
    int status = -1;  // exit status; -1 when it did not end normally
    std::string out, err;
};

// The program of argv[0] (found on PATH) started, not waited for: standard
// output into `out_to`, errors into `err_to`, standard input from `in_fd`
// (-1: /dev/null), the signals of `defaults` put back to their default
// action, and the environment `envp`. Returns its pid, or -1 when it could
// not be started.
inline pid_t spawn_program(const std::vector<std::string>& args, const std::string& out_to, const std::string& err_to,
                           const std::vector<int>& defaults = {}, int in_fd = -1, char* const* envp = environ) {
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (in_fd >= 0) {
        posix_spawn_file_actions_adddup2(&fa, in_fd, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, out_to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, err_to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t reset;
    sigemptyset(&reset);
    for (int sig : defaults) sigaddset(&reset, sig);
    posix_spawnattr_setsigdefault(&attr, &reset);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), envp) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    return pid;
}

// The orbmend built for the tests, with `args`.
inline std::vector<std::string> orbmend_args(const std::vector<std::string>& args) {
    std::vector<std::string> all{ORBMEND_BIN};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// Exit status of a spawned program, or -1 when it did not end normally.
inline int wait_exit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline Ran run_orbmend(const std::vector<std::string>& args, const std::string& out_to = "", int in_fd = -1) {
    const std::string out = out_to.empty() ? ".orbmend-stdout" : out_to, err = ".orbmend-stderr";
    Ran r;
    const pid_t pid = spawn_program(orbmend_args(args), out, err, {SIGXFSZ}, in_fd);
    if (pid < 0) return r;
    r.status = wait_exit(pid);
    r.err = read_file(err);
    if (out_to.empty()) {
        r.out = read_file(out);
        unlink(out.c_str());
    }
    unlink(err.c_str());
    return r;
}

// A batch report without its first line, which tells the time and the names.
inline std::string body_of(const std::string& report) {
    size_t nl = report.find('\n');
    return nl == std::string::npos ? "" : report.substr(nl + 1);
}
