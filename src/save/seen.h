#pragma once
#include <sys/stat.h>

// What this run last saw of a file of the pair on disk: when it was read or
// last written. A save compares the file with it, so that a file that another
// program wrote meanwhile is never overwritten. All zero: nothing seen yet
// (the descriptor is new, or names another file now), and nothing to compare.
enum { SEEN_NOTHING = 0, SEEN_MISSING, SEEN_PRESENT };

struct file_seen {
    int state;
    dev_t dev;
    ino_t ino;
    off_t size;
    struct timespec mtime;
    struct timespec ctime;  // which no one can put back: a rewrite whose mtime was reset shows here
};

void seen_missing(file_seen& s);
void seen_present(file_seen& s, const struct stat& st);
// Whether the file on disk may be replaced: it is still what was seen, or it
// is gone (`st` null), for then nobody's bytes are lost. A file that has come
// into being where none was, or one that differs in device, inode, size,
// modification time or change time, has been written by someone else. True
// when nothing was seen.
bool seen_unchanged(const file_seen& s, const struct stat* st);
// Whether two statuses are one file as it was: device, inode, size,
// modification and change time alike.
bool same_version(const struct stat& a, const struct stat& b);
