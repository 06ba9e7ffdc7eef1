#include "save/target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr int MAX_LINKS = 40;

void split(file_target& t) {
    size_t slash = t.path.rfind('/');
    if (slash == std::string::npos) {
        t.dir = ".";
        t.base = t.path;
    } else {
        t.dir = slash == 0 ? "/" : t.path.substr(0, slash);
        t.base = t.path.substr(slash + 1);
    }
}

// Where a name that does not exist yet would be made: its directory as the
// system resolves it, and its last part.
std::string place(const char* name) {
    file_target t;
    if (find_target(name, t) != 0) return name;
    char real[PATH_MAX];
    if (realpath(t.dir.c_str(), real) == nullptr) return t.path;
    return std::string(real) + "/" + t.base;
}

}  // namespace

int find_target(const char* name, file_target& t) {
    t.path = name;
    for (int hops = 0;; hops++) {
        struct stat st;
        if (lstat(t.path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (hops == MAX_LINKS) return ELOOP;
        char link[PATH_MAX];
        ssize_t n = readlink(t.path.c_str(), link, sizeof link - 1);
        if (n < 0) return errno;
        link[n] = '\0';
        if (link[0] == '/') {
            t.path = link;
        } else {
            size_t slash = t.path.rfind('/');
            t.path = (slash == std::string::npos ? std::string() : t.path.substr(0, slash + 1)) + link;
        }
    }
    split(t);
    return t.base.empty() ? EISDIR : 0;
}

bool same_file(const char* a, const char* b) {
    struct stat sa, sb;
    bool has_a = stat(a, &sa) == 0;
    int err_a = errno;
    bool has_b = stat(b, &sb) == 0;
    int err_b = errno;
    if (has_a && has_b) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // One exists and the other plainly does not: two files.
    if ((has_a && err_b == ENOENT) || (has_b && err_a == ENOENT)) return false;
    return place(a) == place(b);
}
