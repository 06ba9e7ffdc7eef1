/*
 * Searches a directory for names that fit a wildcard pattern and reports each match with its
 * attributes, size and DOS time stamp. findfirst splits the path, opens the directory and stores
 * the search in the find block; findnext then reads on to the next match. The open directory
 * belongs to that block: findnext closes it at the end, and a caller who stops earlier must call
 * findclose.
 */
#include "platform/findfile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/ascii.h"

namespace {

// Wildcard match of the first `plen` characters of the pattern against the
// whole name: the usual single-star backtracking, linear enough for names.
bool match(const char* p, size_t plen, const char* n) {
    size_t pi = 0;
    const char* star_n = nullptr;
    size_t star_p = 0;
    while (*n) {
        if (pi < plen && p[pi] == '*') {
            star_p = ++pi;
            star_n = n;
        } else if (pi < plen && (p[pi] == '?' || ascii_upper(p[pi]) == ascii_upper(*n))) {
            pi++;
            n++;
        } else if (star_n) {
            // After a mismatch the last star takes one character more and the rest is tried again:
            // for *b against abb it grows from nothing to a, then to ab.
            pi = star_p;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (pi < plen && p[pi] == '*') pi++;
    return pi == plen;
}

}  // namespace

int wcmatch(const char* pattern, const char* name) {
    size_t plen = std::strlen(pattern);
    if (match(pattern, plen, name)) return 1;
    bool dot_star = plen >= 2 && pattern[plen - 2] == '.' && pattern[plen - 1] == '*';
    // For *.* and README the last two pattern characters are dropped and the remaining * matches.
    return dot_star && !std::strchr(name, '.') && match(pattern, plen - 2, name);
}

// Years count from 1980 and seconds in twos: 5 March 2024, 13:45:30 local time packs to 22629 and
// 28079.
void dos_stamp(int64_t seconds, uint16_t* date, uint16_t* time) {
    time_t t = static_cast<time_t>(seconds);
    struct tm tm {};
    if (!localtime_r(&t, &tm) || tm.tm_year < 80) {
        *date = (1 << 5) | 1;
        *time = 0;
    } else if (tm.tm_year > 207) {
        *date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
        *time = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
    } else {
        *date = static_cast<uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
        *time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    }
}

int findfirst(const char* path, ffblk* fb, int attrib) {
    const char* slash = std::strrchr(path, '/');
    const char* pat = slash ? slash + 1 : path;
    size_t dlen = static_cast<size_t>(pat - path);
    char dir[PATH_MAX];
    if (dlen >= sizeof dir || std::strlen(pat) > FF_NAMELEN) return -1;
    if (dlen == 0) {
        std::snprintf(dir, sizeof dir, ".");
    } else {
        std::memcpy(dir, path, dlen);
        // The slash stays in dir, so /x searches the root rather than an empty path.
        dir[dlen] = '\0';
    }
    fb->ff_reserved.dir = opendir(dir);
    if (!fb->ff_reserved.dir) return -1;
    fb->ff_reserved.attrib = attrib;
    std::snprintf(fb->ff_reserved.pattern, sizeof fb->ff_reserved.pattern, "%s", pat);
    return findnext(fb);
}

int findnext(ffblk* fb) {
    DIR* d = fb->ff_reserved.dir;
    if (!d) return -1;
    const int want = fb->ff_reserved.attrib;
    while (const dirent* e = readdir(d)) {
        const char* n = e->d_name;
        bool hidden = n[0] == '.';
        if (hidden && (!(want & FA_HIDDEN) || !std::strcmp(n, ".") || !std::strcmp(n, ".."))) continue;
        if (std::strlen(n) > FF_NAMELEN || !wcmatch(fb->ff_reserved.pattern, n)) continue;
        struct stat st;
        if (fstatat(dirfd(d), n, &st, 0) != 0) continue;  // a dangling link, or gone since readdir
        int a;
        if (S_ISREG(st.st_mode)) {
            a = FA_ARCH;
        } else if (S_ISDIR(st.st_mode) && (want & FA_DIREC)) {
            a = FA_DIREC;
        } else {
            continue;
        }
        if (hidden) a |= FA_HIDDEN;
        // Asks for the effective user's rights, which also decide whether an open for writing is
        // allowed.
        if (faccessat(dirfd(d), n, W_OK, AT_EACCESS) != 0) a |= FA_RDONLY;
        fb->ff_attrib = static_cast<signed char>(a);
        dos_stamp(st.st_mtime, &fb->ff_fdate, &fb->ff_ftime);
        fb->ff_fsize = st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
        std::snprintf(fb->ff_name, sizeof fb->ff_name, "%s", n);
        return 0;
    }
    findclose(fb);
    return -1;
}

void findclose(ffblk* fb) {
    if (fb->ff_reserved.dir) closedir(fb->ff_reserved.dir);
    // With dir null a later findnext returns -1 and a second findclose does nothing.
    fb->ff_reserved.dir = nullptr;
}
