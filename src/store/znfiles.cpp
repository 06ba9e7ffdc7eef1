#include "store/znfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

unsigned rd_znsf(FILE* chan, sat_name* sn) {
    uint8_t block[NSLOTS * SN_RECSIZE];
    size_t n = std::fread(block, 1, sizeof block, chan) / SN_RECSIZE;
    for (size_t i = 0; i < n; i++) decode_sat_name(block + i * SN_RECSIZE, sn[i]);
    return static_cast<unsigned>(n);
}

unsigned rd_znkf(FILE* chan, kepfile* kfl) {
    uint8_t block[NSLOTS * KEP_RECSIZE];
    size_t n = std::fread(block, 1, sizeof block, chan) / KEP_RECSIZE;
    for (size_t i = 0; i < n; i++) decode_kepfile(block + i * KEP_RECSIZE, kfl[i]);
    return static_cast<unsigned>(n);
}

unsigned wr_znsf(FILE* chan, const sat_name* sn) {
    uint8_t block[NSLOTS * SN_RECSIZE];
    for (int i = 0; i < NSLOTS; i++) encode_sat_name(sn[i], block + i * SN_RECSIZE);
    return static_cast<unsigned>(std::fwrite(block, 1, sizeof block, chan) / SN_RECSIZE);
}

unsigned wr_znkf(FILE* chan, const kepfile* kfl) {
    uint8_t block[NSLOTS * KEP_RECSIZE];
    for (int i = 0; i < NSLOTS; i++) encode_kepfile(kfl[i], block + i * KEP_RECSIZE);
    return static_cast<unsigned>(std::fwrite(block, 1, sizeof block, chan) / KEP_RECSIZE);
}

namespace {

// The file a write to `path` must replace: the final target of a symbolic
// link, so the link itself survives.
std::string write_target(const char* path) {
    std::string target = path;
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        char link[PATH_MAX];
        ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0) break;
        link[n] = '\0';
        if (link[0] == '/') {
            target = link;
        } else {
            size_t slash = target.rfind('/');
            target = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
        }
    }
    return target;
}

template <typename Rec>
int znsave(const char* path, const Rec* table, unsigned (*writer)(FILE*, const Rec*)) {
    if (path == nullptr || path[0] == '\0') return ENOENT;
    std::string target = write_target(path);
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);

    mode_t mode;
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    std::string tmp = target + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) return errno;
    int err = 0;
    FILE* f = nullptr;
    if (fchmod(fd, mode) != 0) err = errno;
    if (!err && (f = fdopen(fd, "wb")) == nullptr) err = errno;
    if (!err) {
        errno = 0;
        if (writer(f, table) != NSLOTS) err = errno ? errno : EIO;
    }
    if (!err && std::fflush(f) != 0) err = errno;
    if (!err && fsync(fileno(f)) != 0) err = errno;
    if (f) {
        if (std::fclose(f) != 0 && !err) err = errno;
    } else {
        close(fd);
    }
    if (!err && rename(tmp.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        unlink(tmp.c_str());
        return err;
    }
    // Make the rename itself last across a crash; a failure here loses nothing.
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return 0;
}

}  // namespace

int znsave_sf(const char* path, const sat_name* sn) { return znsave(path, sn, wr_znsf); }
int znsave_kf(const char* path, const kepfile* kfl) { return znsave(path, kfl, wr_znkf); }
