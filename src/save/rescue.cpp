#include "save/rescue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "save/io.h"
#include "save/quiet.h"
#include "save/temp.h"

namespace {

constexpr int MAX_NUMBER = 999;
constexpr char SUFFIX[] = ".rescue-";

std::string dir_of(const char* name) {
    std::string n = name;
    size_t slash = n.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : n.substr(0, slash);
}

// One rescue file, complete and synced before it has its name; private
// (0600), since it may be in a directory that others read.
class rescue_file {
public:
    explicit rescue_file(int dirfd) : dirfd_(dirfd) {}
    ~rescue_file() {
        if (!hidden_.empty()) unlinkat(dirfd_, hidden_.c_str(), 0);
        if (fd_ >= 0) close(fd_);
    }
    rescue_file(const rescue_file&) = delete;
    rescue_file& operator=(const rescue_file&) = delete;

    // Writes the file, then gives it a hidden name, which the names it
    // takes are links to. 0 or errno.
    int write(const uint8_t* data, size_t len) {
        fd_ = new_version(dirfd_, hidden_);
        if (fd_ < 0) return errno;
        if (!pwrite_all(fd_, data, len, 0) || fchmod(fd_, 0600) != 0 || fsync(fd_) != 0) return errno;
        return hidden_.empty() ? temp_link_fd(dirfd_, fd_, hidden_) : 0;
    }
    // Gives the file `name`. 0, EEXIST when the name is taken, or errno.
    int link_as(const std::string& name) {
        return linkat(dirfd_, hidden_.c_str(), dirfd_, name.c_str(), 0) == 0 ? 0 : errno;
    }

private:
    int dirfd_;
    int fd_ = -1;
    std::string hidden_;
};

// Names both files under the first number that neither has; a name given
// to the first is taken back when the second cannot have its own. 0 or errno.
int name_pair(int dirfd, rescue_file& a, rescue_file& b, const std::string& abase, const std::string& bbase,
              std::string& aname, std::string& bname) {
    for (int n = 1; n <= MAX_NUMBER; n++) {
        std::string tail = SUFFIX + std::to_string(n);
        aname = abase + tail;
        bname = bbase + tail;
        int err = a.link_as(aname);
        if (err == EEXIST) continue;
        if (err) return err;
        err = b.link_as(bname);
        if (err == 0) return 0;
        unlinkat(dirfd, aname.c_str(), 0);
        if (err != EEXIST) return err;
    }
    return EEXIST;
}

// Both rescue files in one directory, each written in full before either
// is named. 0 or errno.
int rescue_in(const std::string& dir, rescue_part& first, rescue_part& second) {
    int dirfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) return errno;
    int err;
    {
        rescue_file a(dirfd), b(dirfd);
        std::string aname, bname;
        if ((err = a.write(first.data, first.len)) == 0 && (err = b.write(second.data, second.len)) == 0 &&
            (err = name_pair(dirfd, a, b, first.base, second.base, aname, bname)) == 0) {
            first.path = dir + "/" + aname;
            second.path = dir + "/" + bname;
            err = sync_dir(dirfd);
        }
    }
    close(dirfd);
    return err;
}

}  // namespace

std::string rescue_base(const char* name, const char* fallback) {
    std::string n = name;
    size_t slash = n.rfind('/');
    if (slash != std::string::npos) n.erase(0, slash + 1);
    return n.empty() ? fallback : n;
}

int rescue_pair(rescue_part& first, rescue_part& second) {
    SizeLimitQuiet quiet;
    std::vector<std::string> places = {dir_of(first.name), dir_of(second.name)};
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') places.push_back(home);
    const char* tmp = std::getenv("TMPDIR");
    places.push_back(tmp && tmp[0] == '/' ? tmp : "/tmp");
    int err = ENOENT;
    for (size_t i = 0; i < places.size(); i++) {
        bool tried = false;
        for (size_t j = 0; j < i; j++) tried |= places[j] == places[i];
        if (tried) continue;
        err = rescue_in(places[i], first, second);
        if (err == 0) return 0;
    }
    return err;
}
