#include "store/znsave.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "store/zntarget.h"
#include "store/zntemp.h"

namespace {

constexpr int MAX_PARTS = 2;
// The most of an old file that an in-place write holds in memory, to put it
// back should the save fail after all, and to copy it to NAME~.
constexpr off_t MAX_KEPT = 1 << 20;
constexpr char BACKUP_MARK = '~';

// One file's way through the save.
struct plan {
    zntarget t;
    int dirfd = -1;
    int oldfd = -1;  // the existing file, opened as a write opens it
    bool readable = false;
    struct stat old = {};
    bool inplace = false;
    int newfd = -1;  // the new version; unnamed until it gets `tmpname`
    std::string tmpname;
    std::string kept;  // in place: the old bytes
    bool have_kept = false;
    bool overwritten = false;
    bool written = false;

    plan() = default;
    plan(const plan&) = delete;
    plan& operator=(const plan&) = delete;
    ~plan() {
        if (!tmpname.empty()) unlinkat(dirfd, tmpname.c_str(), 0);
        for (int fd : {newfd, oldfd, dirfd}) {
            if (fd >= 0) close(fd);
        }
    }
};

// While a save runs, a file size limit makes a write fail, to be reported,
// instead of ending the program with the changes unsaved.
class SizeLimitQuiet {
public:
    SizeLimitQuiet() {
        struct sigaction ign;
        std::memset(&ign, 0, sizeof ign);
        ign.sa_handler = SIG_IGN;
        sigemptyset(&ign.sa_mask);
        sigaction(SIGXFSZ, &ign, &old_);
    }
    ~SizeLimitQuiet() { sigaction(SIGXFSZ, &old_, nullptr); }
    SizeLimitQuiet(const SizeLimitQuiet&) = delete;
    SizeLimitQuiet& operator=(const SizeLimitQuiet&) = delete;

private:
    struct sigaction old_;
};

bool pwrite_all(int fd, const void* data, size_t len, off_t at) {
    const char* p = static_cast<const char*>(data);
    while (len > 0) {
        ssize_t n = pwrite(fd, p, len, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        len -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

int open_dir(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that may be searched but not listed still takes new names.
    if (fd < 0 && errno == EACCES) fd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

// Opens the existing file as a write would, without truncating it and
// without waiting, and tests that it is still what this run saw.
int check(const znpart& part, plan& p) {
    if (!part.name || !part.name[0]) return ENOENT;
    if (int err = zn_target(part.name, p.t)) return err;
    p.dirfd = open_dir(p.t.dir);
    if (p.dirfd < 0) return errno;
    const char* base = p.t.base.c_str();
    struct stat st;
    if (fstatat(p.dirfd, base, &st, 0) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    if (!S_ISREG(st.st_mode)) return ZN_NOT_REGULAR;
    constexpr int how = O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;
    p.oldfd = openat(p.dirfd, base, O_RDWR | how);
    p.readable = p.oldfd >= 0;
    if (p.oldfd < 0 && errno == EACCES) p.oldfd = openat(p.dirfd, base, O_WRONLY | how);
    if (p.oldfd < 0) return errno;
    if (fstat(p.oldfd, &p.old) != 0) return errno;
    if (!S_ISREG(p.old.st_mode)) return ZN_NOT_REGULAR;
    if (part.seen && !seen_unchanged(*part.seen, &p.old)) return ZN_CHANGED;
    return 0;
}

mode_t new_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A new unnamed file in the directory, or one under a hidden name (in
// `tmpname`) where the file system has no unnamed files. -1 with errno when
// neither can be made.
int new_version(int dirfd, std::string& tmpname) {
    int fd = openat(dirfd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) fd = temp_create(dirfd, tmpname);
    return fd;
}

// Root gives the new file the old owner and group; anyone else cannot give a
// file away and keeps what the system allows, as for any new file.
void keep_owner(int fd, const struct stat& old) {
    struct stat now;
    if (fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid)) return;
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) errno = 0;
}

int write_new(const znpart& part, plan& p) {
    if (!pwrite_all(p.newfd, part.data, part.len, 0)) return errno;
    bool exists = p.oldfd >= 0;
    if (exists) keep_owner(p.newfd, p.old);
    // After the owner, whose change clears set-id bits.
    if (fchmod(p.newfd, exists ? p.old.st_mode & 07777 : new_file_mode()) != 0) return errno;
    if (fsync(p.newfd) != 0) return errno;
    return 0;
}

// In place: hold the old bytes, and make room for the new ones before any
// byte changes, so that a full disk fails here with the old file whole.
int ready_in_place(const znpart& part, plan& p) {
    if (p.readable && p.old.st_size <= MAX_KEPT) {
        p.kept.resize(static_cast<size_t>(p.old.st_size));
        ssize_t n = p.kept.empty() ? 0 : pread(p.oldfd, p.kept.data(), p.kept.size(), 0);
        p.have_kept = n == static_cast<ssize_t>(p.kept.size());
    }
    if (fallocate(p.oldfd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(part.len)) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        return errno;
    }
    return 0;
}

int prepare(const znpart& part, plan& p) {
    temp_clean(p.dirfd);
    p.inplace = p.oldfd >= 0 && p.old.st_nlink > 1;
    if (!p.inplace) {
        p.newfd = new_version(p.dirfd, p.tmpname);
        if (p.newfd < 0) {
            if (p.oldfd < 0 || (errno != EACCES && errno != EPERM)) return errno;
            p.inplace = true;
        }
    }
    return p.inplace ? ready_in_place(part, p) : write_new(part, p);
}

// Puts the hidden `name` in place of NAME~. The hidden name goes in any case:
// a rename onto another link of the same file leaves both names.
void take_backup_name(plan& p, std::string& name) {
    std::string backup = p.t.base + BACKUP_MARK;
    renameat(p.dirfd, name.c_str(), p.dirfd, backup.c_str());
    unlinkat(p.dirfd, name.c_str(), 0);
    name.clear();
}

// NAME~: a second link to the old file where the save renames, a copy where
// it writes in place. Skipped where it cannot be made.
void backup(plan& p) {
    std::string name;
    if (!p.inplace) {
        if (temp_link_name(p.dirfd, p.t.base.c_str(), name) == 0) take_backup_name(p, name);
        return;
    }
    if (!p.have_kept) return;
    int fd = new_version(p.dirfd, name);
    if (fd < 0) return;
    bool ok = pwrite_all(fd, p.kept.data(), p.kept.size(), 0) && fchmod(fd, p.old.st_mode & 07777) == 0 &&
              fsync(fd) == 0 && (!name.empty() || temp_link_fd(p.dirfd, fd, name) == 0);
    close(fd);
    if (ok) {
        take_backup_name(p, name);
    } else if (!name.empty()) {
        unlinkat(p.dirfd, name.c_str(), 0);
    }
}

int overwrite(const znpart& part, plan& p) {
    p.overwritten = true;
    if (!pwrite_all(p.oldfd, part.data, part.len, 0)) return errno;
    if (ftruncate(p.oldfd, static_cast<off_t>(part.len)) != 0) return errno;
    if (fsync(p.oldfd) != 0) return errno;
    return 0;
}

// Puts the old bytes back into a file written in place. Its modification
// time is this run's now, which is no change by anyone else.
void restore(plan& p, znseen* seen) {
    if (!p.overwritten || !p.have_kept) return;
    if (!pwrite_all(p.oldfd, p.kept.data(), p.kept.size(), 0) || ftruncate(p.oldfd, p.old.st_size) != 0) return;
    fsync(p.oldfd);
    struct stat st;
    if (seen && fstat(p.oldfd, &st) == 0) seen_present(*seen, st);
}

// The old file is what was checked, or there is still none.
int still_as_checked(const plan& p) {
    struct stat st;
    if (fstatat(p.dirfd, p.t.base.c_str(), &st, 0) != 0) return errno == ENOENT && p.oldfd < 0 ? 0 : ZN_CHANGED;
    return p.oldfd >= 0 && same_version(p.old, st) ? 0 : ZN_CHANGED;
}

// Every part is checked and its new version complete: now the files change.
// Returns the index of the part that failed, with its reason in parts, or -1.
int commit(znpart* parts, plan* plans, int n, bool first_save[]) {
    for (int i = 0; i < n; i++) {
        if (first_save[i] && plans[i].oldfd >= 0) backup(plans[i]);
    }
    auto undo = [&](int failed, int err) {
        for (int i = 0; i < n; i++) restore(plans[i], parts[i].seen);
        parts[failed].err = err;
        return failed;
    };
    for (int i = 0; i < n; i++) {
        if (plans[i].inplace) {
            if (int err = overwrite(parts[i], plans[i])) return undo(i, err);
        }
    }
    for (int i = 0; i < n; i++) {
        plan& p = plans[i];
        if (p.inplace) continue;
        if (p.tmpname.empty()) {
            if (int err = temp_link_fd(p.dirfd, p.newfd, p.tmpname)) return undo(i, err);
        }
        if (int err = still_as_checked(p)) return undo(i, err);
    }
    for (int i = 0; i < n; i++) plans[i].written = plans[i].inplace;
    // One right after the other. Both names are in directories that have just
    // taken a new link, so a rename that fails here is all but unheard of; the
    // results then tell which file was replaced.
    for (int i = 0; i < n; i++) {
        plan& p = plans[i];
        if (p.inplace) continue;
        if (renameat(p.dirfd, p.tmpname.c_str(), p.dirfd, p.t.base.c_str()) != 0) {
            parts[i].err = errno;
            return i;
        }
        p.tmpname.clear();
        p.written = true;
    }
    return -1;
}

// The written file as this run leaves it, for the next save's comparison;
// the rename made lasting.
void settle(znpart& part, plan& p) {
    struct stat st;
    if (part.seen) {
        if (fstat(p.inplace ? p.oldfd : p.newfd, &st) == 0) {
            seen_present(*part.seen, st);
        } else {
            part.seen->state = SEEN_NOTHING;
        }
        part.seen->backed_up = true;
    }
    fsync(p.dirfd);
}

}  // namespace

int zn_save(znpart* parts, int n) {
    if (n < 1 || n > MAX_PARTS) return -1;
    SizeLimitQuiet quiet;
    plan plans[MAX_PARTS];
    bool first_save[MAX_PARTS];
    bool failed = false;
    for (int i = 0; i < n; i++) {
        parts[i].err = 0;
        first_save[i] = !parts[i].seen || !parts[i].seen->backed_up;
    }
    if (n == 2 && parts[0].name && parts[1].name && parts[0].name[0] && same_file(parts[0].name, parts[1].name)) {
        parts[0].err = parts[1].err = ZN_SAME;
        return -1;
    }
    // Every file is tested, and then every new version made, even after one
    // has failed, so that each file's message gives its own reason.
    for (int i = 0; i < n; i++) failed |= (parts[i].err = check(parts[i], plans[i])) != 0;
    if (!failed) {
        for (int i = 0; i < n; i++) failed |= (parts[i].err = prepare(parts[i], plans[i])) != 0;
    }
    if (!failed) failed = commit(parts, plans, n, first_save) >= 0;
    for (int i = 0; i < n; i++) {
        if (plans[i].written) {
            settle(parts[i], plans[i]);
        } else if (parts[i].err == 0) {
            parts[i].err = ZN_HELD;
        }
    }
    return failed ? -1 : 0;
}

const char* zn_reason(int err) {
    switch (err) {
    case ZN_NOT_REGULAR: return "Not a regular file";
    case ZN_CHANGED: return "changed on disk since it was read";
    case ZN_HELD: return "left as it was, as the other file failed";
    case ZN_SAME: return "the two files of the pair are one file";
    default: return std::strerror(err);
    }
}
