#include "save/io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

bool pwrite_all(int fd, const void* data, size_t len, off_t at) {
    const char* p = static_cast<const char*>(data);
    while (len > 0) {
        ssize_t n = pwrite(fd, p, len, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        len -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

int sync_dir(int dirfd) {
    if (fsync(dirfd) == 0 || errno == EINVAL) return 0;
    // A directory opened only to be searched cannot be synced through its
    // descriptor; one opened for reading can, and one that may not be read
    // is left to the system.
    if (errno != EBADF) return errno;
    int fd = openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == EACCES ? 0 : errno;
    int err = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    close(fd);
    return err;
}

int open_dir(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd;
}
