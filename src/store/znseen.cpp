/*
 * Keeps what a stat said of a file, or that the file was missing, and compares that record with a
 * later stat.
 */
#include "store/znseen.h"

void seen_missing(znseen& s) { s.state = SEEN_MISSING; }

void seen_present(znseen& s, const struct stat& st) {
    s.state = SEEN_PRESENT;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
}

// With no stat to compare, or a state neither missing nor present, the answer is unchanged.
bool seen_unchanged(const znseen& s, const struct stat* st) {
    if (st == nullptr) return true;
    switch (s.state) {
    case SEEN_MISSING: return false;
    case SEEN_PRESENT:
        return st->st_dev == s.dev && st->st_ino == s.ino && st->st_size == s.size &&
               st->st_mtim.tv_sec == s.mtime.tv_sec && st->st_mtim.tv_nsec == s.mtime.tv_nsec;
    default: return true;
    }
}

bool same_version(const struct stat& a, const struct stat& b) {
    znseen s{};
    seen_present(s, a);
    return seen_unchanged(s, &b);
}
