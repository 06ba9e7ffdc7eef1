#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

// Writes all `len` bytes at offset `at`, across short writes and signals.
// False with errno when a write fails (EIO for a write that takes nothing).
bool pwrite_all(int fd, const void* data, size_t len, off_t at);

// Syncs a directory, so the names made or changed in it last. A file system
// that cannot sync a directory (EINVAL), or a directory that may be searched
// but not read, leaves nothing more to do. 0 or errno.
int sync_dir(int dirfd);

// Opens a directory to make and change names in: for reading, or only as a
// path where it may be searched but not listed, since it still takes new
// names then. The descriptor, or -1 with errno.
int open_dir(const std::string& dir);
