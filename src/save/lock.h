#pragma once
#include <string>

// Exclusive locks on the directories of the pair, held from a save's
// changed-on-disk check to its last write (and while a start settles what a
// killed save left), so that two copies of the program never interleave:
// the second waits, then finds the files changed. Each directory is locked
// with flock, or, where it cannot be opened for reading, through the lock
// file ".orbmend-lock" in it. They are taken in the order of their device
// and inode numbers, so two runs never wait on each other. A directory that
// cannot be locked at all (a file system without locks) is not waited for.
class dir_locks {
public:
    static constexpr int MAX_DIRS = 2;

    dir_locks() = default;
    ~dir_locks();
    dir_locks(const dir_locks&) = delete;
    dir_locks& operator=(const dir_locks&) = delete;

    // Locks the first n (at most MAX_DIRS) of `dirs`; a directory named twice is locked once.
    void lock(const std::string* dirs, int n);

private:
    int fds_[MAX_DIRS] = {-1, -1};
};

// Locks, in `locks`, the directories that a save of the files `names` would
// lock: those of the targets of their links (a name that cannot be resolved,
// or an empty one, locks nothing). A run that must read the pair as another
// copy left it waits here until that copy's save is done.
void lock_dirs_of(dir_locks& locks, const char* const* names, int n);
