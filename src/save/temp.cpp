#include "save/temp.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char PREFIX[] = ".orbmend-";
constexpr int MAX_TRIES = 1000;

std::string hidden(int n) { return PREFIX + std::to_string(getpid()) + "-" + std::to_string(n); }

// Tries `make` under new hidden names until one is free. 0 or errno.
template <typename Make>
int under_new_name(std::string& name, Make make) {
    for (int n = 0; n < MAX_TRIES; n++) {
        name = hidden(n);
        if (make(name.c_str())) return 0;
        if (errno != EEXIST) break;
    }
    int err = errno;
    name.clear();
    return err;
}

// The run that made a hidden name, or 0 when the name is not one of ours.
pid_t maker(const char* name) {
    size_t n = sizeof PREFIX - 1;
    if (std::strncmp(name, PREFIX, n) != 0) return 0;
    char* end;
    long pid = std::strtol(name + n, &end, 10);
    return end != name + n && *end == '-' && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

int new_version(int dirfd, std::string& name) {
    int fd = openat(dirfd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    int err = under_new_name(name, [&](const char* n) {
        fd = openat(dirfd, n, O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
        return fd >= 0;
    });
    errno = err;
    return err ? -1 : fd;
}

int temp_link_fd(int dirfd, int fd, std::string& name) {
    char proc[32];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    return under_new_name(name, [&](const char* n) {
        if (linkat(AT_FDCWD, proc, dirfd, n, AT_SYMLINK_FOLLOW) == 0) return true;
        // Without /proc, the file itself; that needs more rights, which root has.
        if (errno == EEXIST) return false;
        return linkat(fd, "", dirfd, n, AT_EMPTY_PATH) == 0;
    });
}

int temp_link_name(int dirfd, const char* existing, std::string& name) {
    return under_new_name(name, [&](const char* n) { return linkat(dirfd, existing, dirfd, n, 0) == 0; });
}

void temp_clean(int dirfd) {
    int fd = openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* d = fdopendir(fd);
    if (!d) {
        close(fd);
        return;
    }
    // This run holds no hidden name while no save is under way, so one of
    // its own pid is a leftover of an earlier run that had the same number.
    // Another user's leftover is its owner's to settle: a process of another
    // user may also not be signalled, alive or not.
    while (dirent* e = readdir(d)) {
        pid_t pid = maker(e->d_name);
        struct stat st;
        if (pid == 0 || fstatat(dirfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != geteuid()) continue;
        if (pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH)) unlinkat(dirfd, e->d_name, 0);
    }
    closedir(d);
}
