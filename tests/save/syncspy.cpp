/*
 * Stands in for fsync and keeps a list, in call order, of the files synced between start and stop.
 */
#include "save/syncspy.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
bool recording = false;
std::vector<synced> calls;
}  // namespace

void syncspy_start() {
    calls.clear();
    recording = true;
}

std::vector<synced> syncspy_stop() {
    recording = false;
    return calls;
}

size_t syncspy_count() { return calls.size(); }

extern "C" int fsync(int fd) {
    if (recording) {
        struct stat st;
        if (fstat(fd, &st) == 0) calls.push_back({st.st_dev, st.st_ino});
    }
    // The raw system call, since calling fsync here would come straight back to this function.
    return static_cast<int>(syscall(SYS_fsync, fd));
}
