#include "store/znrescue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "store/ifile.h"
#include "store/tables.h"
#include "store/znfiles.h"
#include "store/znio.h"
#include "store/znquiet.h"
#include "store/zntemp.h"

namespace {

constexpr int MAX_NUMBER = 999;
constexpr char SUFFIX[] = ".rescue-";

uint8_t names_block[SN_FILESIZE];
uint8_t keps_block[KEP_FILESIZE];

std::string dir_of(const char* name) {
    std::string n = name;
    size_t slash = n.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : n.substr(0, slash);
}

std::string base_of(const char* name, const char* fallback) {
    std::string n = name;
    size_t slash = n.rfind('/');
    if (slash != std::string::npos) n.erase(0, slash + 1);
    return n.empty() ? fallback : n;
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
        fd_ = openat(dirfd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) fd_ = temp_create(dirfd_, hidden_);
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
int name_pair(int dirfd, rescue_file& names, rescue_file& keps, const std::string& sbase, const std::string& kbase,
              std::string& sname, std::string& kname) {
    for (int n = 1; n <= MAX_NUMBER; n++) {
        std::string tail = SUFFIX + std::to_string(n);
        sname = sbase + tail;
        kname = kbase + tail;
        int err = names.link_as(sname);
        if (err == EEXIST) continue;
        if (err) return err;
        err = keps.link_as(kname);
        if (err == 0) return 0;
        unlinkat(dirfd, sname.c_str(), 0);
        if (err != EEXIST) return err;
    }
    return EEXIST;
}

// Both rescue files in one directory, each written in full before either
// is named. 0 or errno.
int rescue_in(const std::string& dir, const std::string& sbase, const std::string& kbase, std::string& spath,
              std::string& kpath) {
    int dirfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) return errno;
    int err;
    {
        rescue_file names(dirfd), keps(dirfd);
        std::string sname, kname;
        if ((err = names.write(names_block, SN_FILESIZE)) == 0 && (err = keps.write(keps_block, KEP_FILESIZE)) == 0 &&
            (err = name_pair(dirfd, names, keps, sbase, kbase, sname, kname)) == 0) {
            spath = dir + "/" + sname;
            kpath = dir + "/" + kname;
            err = sync_dir(dirfd);
        }
    }
    close(dirfd);
    return err;
}

}  // namespace

int zn_rescue(std::string& names_path, std::string& keps_path) {
    SizeLimitQuiet quiet;
    znsf_bytes(znsn, names_block);
    znkf_bytes(znkep, keps_block);
    std::string sbase = base_of(sf.name, "stnmfile");
    std::string kbase = base_of(kf.name, "kepfile");
    // Two files of one name in two directories must not meet in one place.
    if (kbase == sbase) kbase += ".kep";
    std::vector<std::string> places = {dir_of(sf.name), dir_of(kf.name)};
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') places.push_back(home);
    const char* tmp = std::getenv("TMPDIR");
    places.push_back(tmp && tmp[0] == '/' ? tmp : "/tmp");
    int err = ENOENT;
    for (size_t i = 0; i < places.size(); i++) {
        bool tried = false;
        for (size_t j = 0; j < i; j++) tried |= places[j] == places[i];
        if (tried) continue;
        err = rescue_in(places[i], sbase, kbase, names_path, keps_path);
        if (err == 0) return 0;
    }
    return err;
}
