#include "save/recover.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "save/io.h"
#include "save/lock.h"
#include "save/places.h"
#include "save/record.h"
#include "save/target.h"
#include "save/temp.h"

namespace {

// The directory a record names: the record's own, or one opened by its path.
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

bool holds(int dirfd, const std::string& name, uint64_t ino) {
    struct stat st;
    return fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_ino == ino;
}

// Takes a hidden name away, if it still holds the save's file.
void drop(int dirfd, const record_rename& r) {
    if (holds(dirfd, r.from.name, r.ino)) unlinkat(dirfd, r.from.name.c_str(), 0);
}

enum op_state { OP_PENDING, OP_DONE, OP_GONE };

op_state state_of(int dirfd, const record_rename& r) {
    if (holds(dirfd, r.from.name, r.ino)) return OP_PENDING;
    return holds(dirfd, r.to, r.ino) ? OP_DONE : OP_GONE;
}

void put_back(int own, const kept_file& k) {
    named_dir d(own, k.file.dir);
    if (d.fd() < 0) return;
    int fd = openat(d.fd(), k.file.name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    // Only into the file the save wrote, never another under its name.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == k.dev && st.st_ino == k.ino &&
        pwrite_all(fd, k.bytes.data(), k.bytes.size(), 0) && ftruncate(fd, static_cast<off_t>(k.bytes.size())) == 0) {
        fsync(fd);
    }
    close(fd);
}

// The files written in place get their old bytes back; the save's hidden
// names go.
void undo(int own, const std::string& name, const save_record& r) {
    for (const kept_file& k : r.files) put_back(own, k);
    for (const file_place& h : r.hidden) {
        named_dir d(own, h.dir);
        if (d.fd() >= 0) unlinkat(d.fd(), h.name.c_str(), 0);
    }
    record_remove(own, name);
}

// Does every rename that is still to do, unless a prepared new version is
// gone: then the save is undone, the old bytes of its rollback record put
// back.
void finish(int own, const std::string& name, const save_record& c, recovery& out) {
    bool gone = false;
    for (const record_rename& r : c.renames) {
        named_dir d(own, r.from.dir);
        gone |= !r.backup && (d.fd() < 0 || state_of(d.fd(), r) == OP_GONE);
    }
    for (const record_rename& r : c.renames) {
        named_dir d(own, r.from.dir);
        if (d.fd() < 0 || state_of(d.fd(), r) != OP_PENDING) continue;
        if (!gone) renameat(d.fd(), r.from.name.c_str(), d.fd(), r.to.c_str());
        drop(d.fd(), r);
        sync_dir(d.fd());
    }
    if (!c.partner.name.empty()) {
        named_dir d(own, c.partner.dir);
        save_record rollback;
        int err = d.fd() >= 0 ? record_read(d.fd(), c.partner.name.c_str(), rollback) : errno;
        if (err == 0 && gone && rollback.kind == RECORD_ROLLBACK) {
            undo(d.fd(), c.partner.name, rollback);
        } else if (err == 0 || err == EINVAL) {
            record_remove(d.fd(), c.partner.name);
        }
    }
    record_remove(own, name);
    (gone ? out.undone : out.finished).push_back(joined(c.names));
}

// A rollback record whose commit record is there belongs to a save that is
// to be finished; without one, to a save that never reached its commit.
void settle_rollback(int own, const std::string& name, const save_record& r, recovery& out) {
    if (!r.partner.name.empty()) {
        named_dir d(own, r.partner.dir);
        save_record c;
        if (d.fd() >= 0 && record_read(d.fd(), r.partner.name.c_str(), c) == 0 && c.kind == RECORD_COMMIT) {
            finish(d.fd(), r.partner.name, c, out);
            return;
        }
    }
    undo(own, name, r);
    out.undone.push_back(joined(r.names));
}

// One record: acted on when whole, taken away when cut short by the crash.
void settle_record(int dirfd, const std::string& name, record_kind kind, recovery& out) {
    save_record rec;
    int err = record_read(dirfd, name.c_str(), rec);
    if (err == EINVAL || (err == 0 && rec.kind != kind)) {
        record_remove(dirfd, name);
    } else if (err == 0 && kind == RECORD_COMMIT) {
        finish(dirfd, name, rec, out);
    } else if (err == 0) {
        settle_rollback(dirfd, name, rec, out);
    }
}

}  // namespace

void recover_saves_locked(const recovery_scope& scope, recovery& out) {
    // Commit records first: a rollback record beside one is settled with it.
    for (int i = 0; i < scope.ndirs; i++) settle_record(scope.dirfd[i], COMMIT_RECORD, RECORD_COMMIT, out);
    for (int i = 0; i < scope.ndirs; i++) settle_record(scope.dirfd[i], ROLLBACK_RECORD, RECORD_ROLLBACK, out);
    for (const std::string& place : state_places()) {
        int fd = open_place(place, false);
        if (fd < 0) continue;
        for (int i = 0; i < scope.nfiles; i++) {
            settle_record(fd, place_record_name(scope.dev[i], scope.ino[i]), RECORD_ROLLBACK, out);
        }
        close(fd);
    }
    for (int i = 0; i < scope.ndirs; i++) temp_clean(scope.dirfd[i]);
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
        if (fd >= 0) scope.dirfd[n++] = fd;
    }
    scope.ndirs = n;
    recover_saves_locked(scope, out);
    for (int i = 0; i < scope.ndirs; i++) close(scope.dirfd[i]);
}
