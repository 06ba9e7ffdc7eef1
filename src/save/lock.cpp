/*
 * Takes exclusive flock locks on the directories of up to two named files and holds them until the
 * dir_locks object is destroyed. Names are resolved to directories, and directories to device and
 * inode, whose order sets the order of locking, so two runs given the same pair in opposite order
 * don't deadlock. A directory that cannot be resolved or opened is passed over without a report.
 */
#include "save/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "save/target.h"

namespace {

constexpr char LOCK_FILE[] = ".orbmend-lock";

struct lockdir {
    const std::string* path;
    dev_t dev;
    ino_t ino;
};

// The order the directories are locked in, by device, then inode.
bool before(const lockdir& a, const lockdir& b) { return a.dev != b.dev ? a.dev < b.dev : a.ino < b.ino; }
// Ordering two directories is ordering them all.
static_assert(dir_locks::MAX_DIRS == 2);

int open_lockable(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) return fd;
    // flock refuses an O_PATH descriptor, so a file inside stands in for a directory that may not
    // be read.
    int at = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (at < 0) return -1;
    fd = openat(at, LOCK_FILE, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    close(at);
    return fd;
}

}  // namespace

dir_locks::~dir_locks() {
    for (int fd : fds_) {
        if (fd >= 0) close(fd);
    }
}

void dir_locks::lock(const std::string* dirs, int n) {
    lockdir found[MAX_DIRS];
    int count = 0;
    for (int i = 0; i < n && i < MAX_DIRS; i++) {
        struct stat st;
        if (stat(dirs[i].c_str(), &st) != 0) continue;
        bool seen = false;
        // Two spellings of one directory count once: a second flock through another descriptor
        // would wait forever on the first.
        for (int j = 0; j < count; j++) seen |= found[j].dev == st.st_dev && found[j].ino == st.st_ino;
        if (!seen) found[count++] = {&dirs[i], st.st_dev, st.st_ino};
    }
    if (count == 2 && before(found[1], found[0])) std::swap(found[0], found[1]);
    for (int i = 0; i < count; i++) {
        int fd = open_lockable(*found[i].path);
        if (fd < 0) continue;
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        fds_[i] = fd;
    }
}

void lock_dirs_of(dir_locks& locks, const char* const* names, int n) {
    std::string dirs[dir_locks::MAX_DIRS];
    int ndirs = 0;
    for (int i = 0; i < n && ndirs < dir_locks::MAX_DIRS; i++) {
        file_target t;
        if (names[i] && names[i][0] && find_target(names[i], t) == 0) dirs[ndirs++] = t.dir;
    }
    locks.lock(dirs, ndirs);
}
