#include "platform/regfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int kind_error(mode_t mode) { return S_ISDIR(mode) ? EISDIR : REG_NOT_REGULAR; }

FILE* fail(int* err, int why) {
    if (err) *err = why;
    return nullptr;
}

}  // namespace

FILE* fopen_regular(const char* name, const char* mode, int* err) {
    bool plus = std::strchr(mode, '+') != nullptr;
    int flags;
    const char* fmode;
    switch (mode[0]) {
    case 'r':
        flags = plus ? O_RDWR : O_RDONLY;
        fmode = plus ? "r+" : "r";
        break;
    case 'w':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        fmode = plus ? "r+" : "w";
        break;
    case 'a':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        fmode = plus ? "a+" : "a";
        break;
    default: return fail(err, EINVAL);
    }
    // A name that is there but not a regular file is left unopened.
    struct stat st;
    if (stat(name, &st) == 0 && !S_ISREG(st.st_mode)) return fail(err, kind_error(st.st_mode));
    // Non-blocking all the same, should a pipe take the name meanwhile; the
    // flag is dropped again once the file is known to be regular.
    int fd = open(name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return fail(err, errno);
    int why = 0;
    if (fstat(fd, &st) != 0) {
        why = errno;
    } else if (!S_ISREG(st.st_mode)) {
        why = kind_error(st.st_mode);
    } else if (fcntl(fd, F_SETFL, flags & O_APPEND) != 0) {
        why = errno;
    }
    FILE* f = why ? nullptr : fdopen(fd, fmode);
    if (!f) {
        if (!why) why = errno;
        close(fd);
        return fail(err, why);
    }
    return f;
}
