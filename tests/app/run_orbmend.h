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

inline Ran run_orbmend(const std::vector<std::string>& args, const std::string& out_to = "", int in_fd = -1) {
    const std::string out = out_to.empty() ? ".orbmend-stdout" : out_to, err = ".orbmend-stderr";
    std::vector<std::string> all{ORBMEND_BIN};
    all.insert(all.end(), args.begin(), args.end());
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
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    Ran r;
    pid_t pid;
    int rc = posix_spawn(&pid, ORBMEND_BIN, &fa, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return r;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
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
