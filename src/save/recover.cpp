#include "save/recover.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "save/io.h"
#include "save/lock.h"
#include "save/places.h"
#include "save/record.h"
#include "save/target.h"
#include "save/temp.h"

namespace {

constexpr uint64_t NS = 1000000000;

// The directory a record names: the record's own, or one of the pair's by
// its path.
class named_dir {
public:
    named_dir(int own, const std::string& path)
        : fd_(path.empty() ? own : open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), owned_(!path.empty()) {}
    ~named_dir() {
        if (owned_ && fd_ >= 0) close(fd_);
    }
    named_dir(const named_dir&) = delete;
    named_dir& operator=(const named_dir&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
    bool owned_;
};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// A record names only plain names in the pair's own directories.
class confine {
public:
    explicit confine(const recovery_scope& scope) : scope_(scope) {}
    bool dir(const std::string& d) const {
        if (d.empty()) return true;
        for (int i = 0; i < scope_.ndirs; i++) {
            if (d == scope_.absdir[i]) return true;
        }
        return false;
    }
    bool place(const file_place& p) const { return dir(p.dir) && plain_name(p.name); }
    bool commit(const save_record& c) const {
        if (!c.partner.name.empty() && !place(c.partner)) return false;
        for (const record_rename& r : c.renames) {
            if (!place(r.from) || !plain_name(r.to) || (!r.prior.empty() && !plain_name(r.prior))) return false;
        }
        return true;
    }
    bool rollback(const save_record& r) const {
        if (!r.partner.name.empty() && !place(r.partner)) return false;
        for (const file_place& h : r.hidden) {
            if (!place(h)) return false;
        }
        for (const kept_file& k : r.files) {
            if (!place(k.file)) return false;
        }
        return true;
    }

private:
    const recovery_scope& scope_;
};

void ignored(recovery& out, const std::string& name, const save_record& r) {
    out.ignored.push_back("Ignored " + name +
                          ", which names a file outside the pair's directories: " + joined(r.names));
}

bool holds(int dirfd, const std::string& name, uint64_t ino) {
    struct stat st;
    return fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_ino == ino;
}

bool absent(int dirfd, const std::string& name) {
    struct stat st;
    return fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

enum op_state { OP_PENDING, OP_DONE, OP_GONE };

op_state state_of(int dirfd, const record_rename& r) {
    if (holds(dirfd, r.from.name, r.ino)) return OP_PENDING;
    return holds(dirfd, r.to, r.ino) ? OP_DONE : OP_GONE;
}

// The name a pending rename is to replace still holds what the save found
// there: nothing, or the old version it kept a link to.
bool target_as_found(int dirfd, const record_rename& r, bool legacy) {
    if (legacy) return true;
    return r.prior.empty() ? absent(dirfd, r.to) : holds(dirfd, r.to, r.prior_ino);
}

std::string reason(int err) { return std::strerror(err); }

// The file a rollback record kept is the one the save cut short: the same
// file, of a size the save could leave, changed no earlier than the save
// began writing, and there before then. 0, or the reason it is another.
const char* cut_file(int fd, const kept_file& k, bool legacy) {
    struct statx sx;
    if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return "it cannot be examined";
    if (!S_ISREG(sx.stx_mode) || makedev(sx.stx_dev_major, sx.stx_dev_minor) != k.dev || sx.stx_ino != k.ino) {
        return "another file has its name";
    }
    if (legacy) return nullptr;
    uint64_t lo = std::min(k.size, k.new_size), hi = std::max(k.size, k.new_size);
    uint64_t ctime = static_cast<uint64_t>(sx.stx_ctime.tv_sec) * NS + sx.stx_ctime.tv_nsec;
    uint64_t btime = static_cast<uint64_t>(sx.stx_btime.tv_sec) * NS + sx.stx_btime.tv_nsec;
    if (sx.stx_size < lo || sx.stx_size > hi || ctime < k.ctime_ns ||
        ((sx.stx_mask & STATX_BTIME) && btime > k.ctime_ns)) {
        return "it was saved or replaced since";
    }
    return nullptr;
}

// Puts the old bytes back into the file the save wrote, never another under
// its name. 0; ESTALE with *why when the file is another; or errno.
int put_back(int own, const kept_file& k, bool legacy, const char** why) {
    named_dir d(own, k.file.dir);
    if (d.fd() < 0) return errno;
    int fd = openat(d.fd(), k.file.name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ELOOP) return errno;
        *why = "it is gone";
        return ESTALE;
    }
    int err = 0;
    if ((*why = cut_file(fd, k, legacy)) != nullptr) {
        err = ESTALE;
    } else if (!pwrite_all(fd, k.bytes.data(), k.bytes.size(), 0) ||
               ftruncate(fd, static_cast<off_t>(k.bytes.size())) != 0 || fsync(fd) != 0) {
        err = errno;
    }
    close(fd);
    return err;
}

// The files written in place get their old bytes back; the save's hidden
// names go. False, with the reason in `out`, when the record must stay.
bool undo(int own, const std::string& name, const save_record& r, recovery& out, bool* put) {
    for (const kept_file& k : r.files) {
        const char* why = nullptr;
        int err = put_back(own, k, r.legacy, &why);
        if (err == ESTALE) {
            out.ignored.push_back("Dropped the stale rollback record of " + joined(r.names) + ": " + k.file.name + " " +
                                  why);
        } else if (err) {
            out.unsettled.push_back(joined(r.names) + ": " + reason(err));
            return false;
        } else {
            *put = true;
        }
    }
    for (const file_place& h : r.hidden) {
        named_dir d(own, h.dir);
        if (d.fd() >= 0) unlinkat(d.fd(), h.name.c_str(), 0);
    }
    if (int err = record_remove(own, name)) {
        out.unsettled.push_back(joined(r.names) + ": " + reason(err));
        return false;
    }
    return true;
}

// Where a prepared new version is gone, or a file was replaced since the
// save was cut short, the save cannot be finished: it is undone.
bool must_undo(int own, const save_record& c) {
    for (const record_rename& r : c.renames) {
        named_dir d(own, r.from.dir);
        if (r.backup) continue;
        if (d.fd() < 0) return true;
        op_state s = state_of(d.fd(), r);
        if (s == OP_GONE || (s == OP_PENDING && !target_as_found(d.fd(), r, c.legacy))) return true;
    }
    return false;
}

// Does one rename forward or undoes it. 0 or errno.
int redo(int dirfd, const record_rename& r, bool back, bool legacy) {
    op_state s = state_of(dirfd, r);
    if (!back) {
        if (s != OP_PENDING) return 0;
        if (r.backup && !target_as_found(dirfd, r, legacy))
            return unlinkat(dirfd, r.from.name.c_str(), 0) == 0 ? 0 : errno;
        return renameat(dirfd, r.from.name.c_str(), dirfd, r.to.c_str()) == 0 ? 0 : errno;
    }
    if (s == OP_PENDING) return unlinkat(dirfd, r.from.name.c_str(), 0) == 0 ? 0 : errno;
    // An earlier version's record keeps nothing to undo a rename with.
    if (s == OP_GONE || legacy) return 0;
    if (r.prior.empty()) return unlinkat(dirfd, r.to.c_str(), 0) == 0 ? 0 : errno;
    if (!holds(dirfd, r.prior, r.prior_ino)) return ENOENT;
    return renameat(dirfd, r.prior.c_str(), dirfd, r.to.c_str()) == 0 ? 0 : errno;
}

// Does every rename that is still to do, or, where the save must be undone,
// gives each name back what it held, and the old bytes of its rollback
// record. A rename that fails leaves the record for a later start.
void finish(int own, const std::string& name, const save_record& c, const confine& in, recovery& out) {
    if (!in.commit(c)) {
        ignored(out, name, c);
        return;
    }
    bool back = must_undo(own, c);
    for (const record_rename& r : c.renames) {
        named_dir d(own, r.from.dir);
        int err = d.fd() < 0 ? errno : redo(d.fd(), r, back, c.legacy);
        if (err == 0 && d.fd() >= 0) err = sync_dir(d.fd());
        if (err) {
            out.unsettled.push_back(joined(c.names) + ": " + reason(err));
            return;
        }
    }
    for (const record_rename& r : c.renames) {
        named_dir d(own, r.from.dir);
        if (d.fd() >= 0 && !r.prior.empty() && holds(d.fd(), r.prior, r.prior_ino)) {
            unlinkat(d.fd(), r.prior.c_str(), 0);
        }
    }
    bool put = false;
    if (!c.partner.name.empty()) {
        named_dir d(own, c.partner.dir);
        save_record rollback;
        int err = d.fd() >= 0 ? record_read(d.fd(), c.partner.name.c_str(), rollback) : errno;
        if (err == 0 && back && rollback.kind == RECORD_ROLLBACK) {
            if (!in.rollback(rollback)) {
                ignored(out, c.partner.name, rollback);
                return;
            }
            if (!undo(d.fd(), c.partner.name, rollback, out, &put)) return;
        } else if (err == 0 || err == EINVAL) {
            // The commit record goes only once its rollback record is gone.
            if ((err = record_remove(d.fd(), c.partner.name)) != 0) {
                out.unsettled.push_back(joined(c.names) + ": " + reason(err));
                return;
            }
        }
    }
    if (int err = record_remove(own, name)) {
        out.unsettled.push_back(joined(c.names) + ": " + reason(err));
        return;
    }
    (back ? out.undone : out.finished).push_back(joined(c.names));
}

// A rollback record whose commit record is there belongs to a save that is
// to be finished; without one, to a save that never reached its commit.
void settle_rollback(int own, const std::string& name, const save_record& r, const confine& in, recovery& out) {
    if (!in.rollback(r)) {
        ignored(out, name, r);
        return;
    }
    if (!r.partner.name.empty()) {
        named_dir d(own, r.partner.dir);
        save_record c;
        if (d.fd() >= 0 && record_read(d.fd(), r.partner.name.c_str(), c) == 0 && c.kind == RECORD_COMMIT) {
            finish(d.fd(), r.partner.name, c, in, out);
            return;
        }
    }
    bool put = false;
    if (undo(own, name, r, out, &put) && put) out.undone.push_back(joined(r.names));
}

// One record: acted on when whole, taken away when cut short by the crash.
void settle_record(int dirfd, const std::string& name, record_kind kind, const confine& in, recovery& out) {
    save_record rec;
    int err = record_read(dirfd, name.c_str(), rec);
    if (err == EINVAL || (err == 0 && rec.kind != kind)) {
        record_remove(dirfd, name);
    } else if (err == 0 && kind == RECORD_COMMIT) {
        finish(dirfd, name, rec, in, out);
    } else if (err == 0) {
        settle_rollback(dirfd, name, rec, in, out);
    }
}

bool has_record(int dirfd) { return !absent(dirfd, COMMIT_RECORD) || !absent(dirfd, ROLLBACK_RECORD); }

}  // namespace

void recover_saves_locked(const recovery_scope& scope, recovery& out) {
    confine in(scope);
    // Commit records first: a rollback record beside one is settled with it.
    for (int i = 0; i < scope.ndirs; i++) settle_record(scope.dirfd[i], COMMIT_RECORD, RECORD_COMMIT, in, out);
    for (int i = 0; i < scope.ndirs; i++) settle_record(scope.dirfd[i], ROLLBACK_RECORD, RECORD_ROLLBACK, in, out);
    for (const std::string& place : state_places()) {
        int fd = open_place(place, false);
        if (fd < 0) continue;
        for (int i = 0; i < scope.nfiles; i++) {
            settle_record(fd, place_record_name(scope.dev[i], scope.ino[i]), RECORD_ROLLBACK, in, out);
        }
        close(fd);
    }
    // A record still there, this user's or another's, may need every hidden
    // file beside it.
    for (int i = 0; i < scope.ndirs; i++) {
        if (!has_record(scope.dirfd[i])) temp_clean(scope.dirfd[i]);
    }
}

void recover_saves(const char* names, const char* keps, recovery& out) {
    std::string dirs[recovery_scope::MAX];
    recovery_scope scope;
    for (const char* name : {names, keps}) {
        file_target t;
        if (!name || !name[0] || find_target(name, t) != 0) continue;
        struct stat st;
        if (stat(t.path.c_str(), &st) == 0) {
            scope.dev[scope.nfiles] = st.st_dev;
            scope.ino[scope.nfiles++] = st.st_ino;
        }
        dirs[scope.ndirs++] = t.dir;
    }
    dir_locks locks;
    locks.lock(dirs, scope.ndirs);
    int n = 0;
    for (int i = 0; i < scope.ndirs; i++) {
        int fd = open_dir(dirs[i]);
        char real[PATH_MAX];
        if (fd < 0) continue;
        scope.absdir[n] = realpath(dirs[i].c_str(), real) ? real : "";
        // The pair's two files in one directory: it is settled once.
        if (n == 1 && scope.absdir[0] == scope.absdir[1]) {
            close(fd);
            continue;
        }
        scope.dirfd[n++] = fd;
    }
    scope.ndirs = n;
    recover_saves_locked(scope, out);
    for (int i = 0; i < scope.ndirs; i++) close(scope.dirfd[i]);
}
