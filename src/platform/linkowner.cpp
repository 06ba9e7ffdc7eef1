#include "platform/linkowner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace {

constexpr int MAX_LINKS = 40;

std::string dir_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The owner of what a link leads to: the file, or for a file still to be
// made its directory. False when neither can be looked at.
bool owner_of_target(const std::string& target, uid_t& owner) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0 && stat(dir_of(target).c_str(), &st) != 0) return false;
    owner = st.st_uid;
    return true;
}

}  // namespace

bool foreign_link(const char* name) {
    uid_t me = geteuid();
    if (me != 0) return false;
    std::string path = name;
    for (int hops = 0; hops < MAX_LINKS; hops++) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
        char link[PATH_MAX];
        ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
        if (n < 0) return false;
        link[n] = '\0';
        std::string next = link[0] == '/' ? std::string(link) : dir_of(path) + "/" + link;
        uid_t owner;
        if (st.st_uid != me && (!owner_of_target(next, owner) || owner != st.st_uid)) return true;
        path = next;
    }
    return false;
}
