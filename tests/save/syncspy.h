#pragma once
// The fsync calls of the code under test, recorded: this test executable
// defines fsync itself (syncspy.cpp), so the library's calls come here, and
// go on to the system. While recording, each call notes the device and
// inode of the file it syncs.
#include <sys/types.h>

#include <vector>

struct synced {
    dev_t dev;
    ino_t ino;
};

void syncspy_start();
// What was synced since the start, in order; recording stops.
std::vector<synced> syncspy_stop();
// The number of calls recorded so far.
size_t syncspy_count();
