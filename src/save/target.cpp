#include "save/target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr int MAX_LINKS = 40;

// The target at `path`: its directory and last part.
file_target split(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {path, ".", path};
    return {path, path.substr(0, slash == 0 ? 1 : slash), path.substr(slash + 1)};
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
    std::string path = name;
    for (int hops = 0;; hops++) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (hops == MAX_LINKS) return ELOOP;
        char link[PATH_MAX];
        ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
        if (n < 0) return errno;
        link[n] = '\0';
        if (link[0] == '/') {
            path = link;
        } else {
            size_t slash = path.rfind('/');
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
        }
    }
    t = split(path);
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
