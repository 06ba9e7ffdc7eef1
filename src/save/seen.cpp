/*
 * Records a file's stat fields in a file_seen and later compares a fresh stat with them field by
 * field, by exact equality.
 */
#include "save/seen.h"

// The other fields keep their old values, which seen_unchanged reads only under SEEN_PRESENT.
void seen_missing(file_seen& s) { s.state = SEEN_MISSING; }

void seen_present(file_seen& s, const struct stat& st) {
    s.state = SEEN_PRESENT;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
}

namespace {
// Nanoseconds count too, so 5 s 10 ns and 5 s 11 ns differ.
bool same_time(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}
}  // namespace

bool seen_unchanged(const file_seen& s, const struct stat* st) {
    if (st == nullptr) return true;
    switch (s.state) {
    case SEEN_MISSING: return false;
    case SEEN_PRESENT:
        return st->st_dev == s.dev && st->st_ino == s.ino && st->st_size == s.size && same_time(st->st_mtim, s.mtime) &&
               same_time(st->st_ctim, s.ctime);
    default: return true;
    }
}

bool same_version(const struct stat& a, const struct stat& b) {
    file_seen s{};
    seen_present(s, a);
    return seen_unchanged(s, &b);
}
