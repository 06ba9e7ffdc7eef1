#include "platform/spool.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/regfile.h"

namespace {

constexpr size_t COPY_BLOCK = 64 * 1024;
constexpr char STDIN_NAME[] = "-";

FILE* fail(int* err, int why) {
    *err = why;
    return nullptr;
}

// A new file in `dir` that no name leads to: gone with its last descriptor.
int unnamed_file_in(const char* dir) {
    int fd = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    // A file system without unnamed files: a named one, unnamed at once.
    std::string path = std::string(dir) + "/.orbmend-XXXXXX";
    fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0) unlink(path.c_str());
    return fd;
}

// In TMPDIR, or in /tmp when TMPDIR is not set or takes no file.
int unnamed_file() {
    const char* d = std::getenv("TMPDIR");
    if (d && *d) {
        int fd = unnamed_file_in(d);
        if (fd >= 0) return fd;
    }
    return unnamed_file_in("/tmp");
}

int write_all(int fd, const char* p, size_t len) {
    while (len > 0) {
        ssize_t n = write(fd, p, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0 ? EIO : errno;
        p += n;
        len -= static_cast<size_t>(n);
    }
    return 0;
}

// Everything `from` gives, into `to`. 0 or errno; a file size limit is a
// failed write here, not the end of the program.
int copy_all(int from, int to) {
    struct sigaction ign, old;
    std::memset(&ign, 0, sizeof ign);
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGXFSZ, &ign, &old);
    static char block[COPY_BLOCK];
    int err = 0;
    for (;;) {
        ssize_t n = read(from, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0 || (err = write_all(to, block, static_cast<size_t>(n))) != 0) break;
    }
    sigaction(SIGXFSZ, &old, nullptr);
    return err;
}

// The copy of `from`, read from its start.
FILE* spooled(int from, int* err, int* stage) {
    *stage = SPOOL_COPY;
    int fd = unnamed_file();
    if (fd < 0) return fail(err, errno);
    int why = copy_all(from, fd);
    if (!why && lseek(fd, 0, SEEK_SET) != 0) why = errno;
    FILE* f = why ? nullptr : fdopen(fd, "r");
    if (!f) {
        if (!why) why = errno;
        close(fd);
        return fail(err, why);
    }
    return f;
}

}  // namespace

FILE* spool_open(const char* name, int* err, int* stage) {
    *stage = SPOOL_OPEN;
    struct stat st;
    if (std::strcmp(name, STDIN_NAME) == 0) {
        if (fstat(STDIN_FILENO, &st) != 0) return fail(err, errno);
        if (!S_ISFIFO(st.st_mode) && !S_ISREG(st.st_mode)) return fail(err, REG_NOT_REGULAR);
        return spooled(STDIN_FILENO, err, stage);
    }
    if (stat(name, &st) != 0) return fail(err, errno);
    if (S_ISREG(st.st_mode)) return fopen_regular(name, "r", err);
    if (!S_ISFIFO(st.st_mode)) return fail(err, REG_NOT_REGULAR);
    // As any reader of a FIFO: the open waits for its writer.
    int fd = open(name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(err, errno);
    FILE* f = fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode) ? spooled(fd, err, stage) : fail(err, REG_NOT_REGULAR);
    close(fd);
    return f;
}
