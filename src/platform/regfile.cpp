#include "platform/regfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

FILE* fopen_regular(const char* name, const char* mode) {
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
        default: return nullptr;
    }
    // Non-blocking, so that opening a pipe without a writer cannot hang;
    // the flag is dropped again once the file is known to be regular.
    int fd = open(name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, flags & O_APPEND) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* f = fdopen(fd, fmode);
    if (!f) close(fd);
    return f;
}
