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

// Makes `path` as a new file holding data. 0, EEXIST when it is taken, or errno.
int write_new(const std::string& path, const uint8_t* data, size_t len) {
    int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int err = 0;
    for (size_t done = 0; done < len && !err;) {
        ssize_t n = write(fd, data + done, len - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            err = n == 0 ? EIO : errno;
        }
    }
    if (!err && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    if (err) unlink(path.c_str());
    return err;
}

// Both rescue files in one directory under the first free number. 0 or errno.
int rescue_in(const std::string& dir, const std::string& sbase, const std::string& kbase, std::string& spath,
              std::string& kpath) {
    for (int n = 1; n <= MAX_NUMBER; n++) {
        std::string tail = SUFFIX + std::to_string(n);
        spath = dir + "/" + sbase + tail;
        kpath = dir + "/" + kbase + tail;
        int err = write_new(spath, names_block, SN_FILESIZE);
        if (err == EEXIST) continue;
        if (err) return err;
        err = write_new(kpath, keps_block, KEP_FILESIZE);
        if (err == 0) return 0;
        unlink(spath.c_str());
        if (err != EEXIST) return err;
    }
    return EEXIST;
}

}  // namespace

int zn_rescue(std::string& names_path, std::string& keps_path) {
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
