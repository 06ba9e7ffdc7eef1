#include "save/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linkowner.h"
#include "save/backups.h"
#include "save/io.h"
#include "save/lock.h"
#include "save/plan.h"
#include "save/quiet.h"
#include "save/record.h"
#include "save/recover.h"
#include "save/steps.h"
#include "save/temp.h"

namespace {

constexpr int MAX_PARTS = 2;
// The most of an old file that an in-place write holds, to put it back
// should the save fail or be killed, and to copy it to NAME~.
constexpr off_t MAX_KEPT = 1 << 20;

// Where the part's file is: its target and directory, opened.
int locate(const save_part& part, plan& p) {
    if (!part.name || !part.name[0]) return ENOENT;
    if (foreign_link(part.name)) return SAVE_FOREIGN_LINK;
    if (int err = find_target(part.name, p.t)) return err;
    p.dirfd = open_dir(p.t.dir);
    if (p.dirfd < 0) return errno;
    char real[PATH_MAX];
    if (realpath(p.t.dir.c_str(), real) == nullptr) return errno;
    p.absdir = real;
    return 0;
}

// What killed saves left in the directories, settled under the locks
// before anything is tested. False when one could not be settled: its
// record stays, and the pair is not written over it.
bool settle_leftovers(const plan* plans, int n) {
    recovery_scope scope;
    for (int i = 0; i < n; i++) {
        if (plans[i].dirfd < 0) continue;
        // The pair's two files in one directory: it is settled once.
        if (scope.ndirs == 0 || scope.absdir[0] != plans[i].absdir) {
            scope.absdir[scope.ndirs] = plans[i].absdir;
            scope.dirfd[scope.ndirs++] = plans[i].dirfd;
        }
        struct stat st;
        if (fstatat(plans[i].dirfd, plans[i].t.base.c_str(), &st, 0) == 0) {
            scope.dev[scope.nfiles] = st.st_dev;
            scope.ino[scope.nfiles++] = st.st_ino;
        }
    }
    recovery rec;
    recover_saves_locked(scope, rec);
    return rec.unsettled.empty();
}

// The owner of a record that is in the way of this save: another user's,
// which this run neither acts on nor takes away.
uid_t foreign_owner = 0;
const char* foreign_name = COMMIT_RECORD;

bool foreign_record(const plan* plans, int n) {
    for (int i = 0; i < n; i++) {
        if (plans[i].dirfd < 0) continue;
        for (const char* name : {COMMIT_RECORD, ROLLBACK_RECORD}) {
            struct stat st;
            if (fstatat(plans[i].dirfd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid != geteuid() &&
                st.st_uid != 0) {
                foreign_owner = st.st_uid;
                foreign_name = name;
                return true;
            }
        }
    }
    return false;
}

// Opens the existing file as a write would, without truncating it and
// without waiting, and tests that it is still what this run saw.
int check(const save_part& part, plan& p) {
    const char* base = p.t.base.c_str();
    struct stat st;
    if (fstatat(p.dirfd, base, &st, 0) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    if (!S_ISREG(st.st_mode)) return SAVE_NOT_REGULAR;
    constexpr int how = O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;
    p.oldfd = openat(p.dirfd, base, O_RDWR | how);
    p.readable = p.oldfd >= 0;
    if (p.oldfd < 0 && errno == EACCES) p.oldfd = openat(p.dirfd, base, O_WRONLY | how);
    if (p.oldfd < 0) return errno;
    if (fstat(p.oldfd, &p.old) != 0) return errno;
    if (!S_ISREG(p.old.st_mode)) return SAVE_NOT_REGULAR;
    if (part.seen && !seen_unchanged(*part.seen, &p.old)) return SAVE_CHANGED;
    p.as_seen = true;
    return 0;
}

mode_t new_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Root gives the new file the old owner and group; anyone else cannot give a
// file away and keeps what the system allows, as for any new file.
void keep_owner(int fd, const struct stat& old) {
    struct stat now;
    if (fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid)) return;
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) errno = 0;
}

int write_new(const save_part& part, plan& p, int index) {
    if (!pwrite_all(p.newfd, part.data, part.len, 0)) return errno;
    bool exists = p.oldfd >= 0;
    if (exists) keep_owner(p.newfd, p.old);
    // After the owner, whose change clears set-id bits.
    if (fchmod(p.newfd, exists ? p.old.st_mode & 07777 : new_file_mode()) != 0) return errno;
    if (fsync(p.newfd) != 0) return errno;
    step_done(STEP_NEW_SYNCED, index, p.newfd);
    return 0;
}

// In place: hold the old bytes, for the rollback record and NAME~, and make
// room for the new ones before any byte changes, so that a full disk fails
// here with the old file whole. A file whose old bytes cannot be held is
// not written: a crash could then tear it.
int ready_in_place(const save_part& part, plan& p) {
    if (!p.readable) return EACCES;
    if (p.old.st_size > MAX_KEPT) return EFBIG;
    p.kept.resize(static_cast<size_t>(p.old.st_size));
    for (size_t done = 0; done < p.kept.size();) {
        ssize_t n = pread(p.oldfd, p.kept.data() + done, p.kept.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return SAVE_CHANGED;
        done += static_cast<size_t>(n);
    }
    struct stat now;
    if (fstat(p.oldfd, &now) != 0) return errno;
    if (!same_version(p.old, now)) return SAVE_CHANGED;
    if (fallocate(p.oldfd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(part.len)) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        return errno;
    }
    p.own_change();
    return 0;
}

int prepare(const save_part& part, plan& p, int index) {
    p.inplace = p.oldfd >= 0 && p.old.st_nlink > 1;
    if (!p.inplace) {
        p.newfd = new_version(p.dirfd, p.tmpname);
        if (p.newfd < 0) {
            if (p.oldfd < 0 || (errno != EACCES && errno != EPERM)) return errno;
            p.inplace = true;
        }
    }
    return p.inplace ? ready_in_place(part, p) : write_new(part, p, index);
}

// A file this save did not write: its NAME~ to be goes, and what the run saw
// of it takes in the save's own changes of it (the link of NAME~, the room
// made for an in-place write), so the next save does not take them for
// another program's. Changes by anyone else still show: a file that was not
// as seen keeps being refused.
void forget(save_part& part, plan& p) {
    for (std::string* name : {&p.backupname, &p.priorname}) {
        if (name->empty() || p.keep_hidden) continue;
        unlinkat(p.dirfd, name->c_str(), 0);
        name->clear();
        p.own_change();
    }
    struct stat now;
    if (part.seen && part.seen->state == SEEN_PRESENT && p.as_seen && p.oldfd >= 0 && fstat(p.oldfd, &now) == 0 &&
        same_version(p.old, now)) {
        seen_present(*part.seen, now);
    }
}

// The written file as this run leaves it, for the next save's comparison.
void note_written(save_part& part, plan& p) {
    struct stat st;
    if (part.seen) {
        if (fstat(p.inplace ? p.oldfd : p.newfd, &st) == 0) {
            seen_present(*part.seen, st);
        } else {
            part.seen->state = SEEN_NOTHING;
        }
    }
    backup_note(p.path());
}

}  // namespace

int save_files(save_part* parts, int n, int* backup_err) {
    if (backup_err) *backup_err = 0;
    if (n < 1 || n > MAX_PARTS) return -1;
    SizeLimitQuiet quiet;
    plan plans[MAX_PARTS];
    for (int i = 0; i < n; i++) parts[i].err = 0;
    if (n == 2 && parts[0].name && parts[1].name && parts[0].name[0] && same_file(parts[0].name, parts[1].name)) {
        parts[0].err = parts[1].err = SAVE_SAME;
        return -1;
    }
    // Every file is located and tested, and then every new version made,
    // even after one has failed, so that each file's message gives its own
    // reason.
    bool failed = false;
    for (int i = 0; i < n; i++) failed |= (parts[i].err = locate(parts[i], plans[i])) != 0;
    std::string dirs[MAX_PARTS];
    int ndirs = 0;
    for (int i = 0; i < n; i++) {
        if (plans[i].dirfd >= 0) dirs[ndirs++] = plans[i].t.dir;
    }
    dir_locks locks;
    locks.lock(dirs, ndirs);
    int blocked = !settle_leftovers(plans, n) ? SAVE_UNSETTLED : foreign_record(plans, n) ? SAVE_FOREIGN_RECORD : 0;
    step_done(STEP_LOCKED);
    for (int i = 0; i < n && blocked; i++) {
        if (parts[i].err == 0) parts[i].err = blocked;
        failed = true;
    }
    for (int i = 0; i < n; i++) {
        if (parts[i].err == 0) failed |= (parts[i].err = check(parts[i], plans[i])) != 0;
    }
    if (!failed) {
        step_done(STEP_CHECKED);
        for (int i = 0; i < n; i++) failed |= (parts[i].err = prepare(parts[i], plans[i], i)) != 0;
    }
    if (!failed) {
        step_done(STEP_PREPARED);
        failed = commit(parts, plans, n) >= 0;
    }
    for (int i = 0; i < n; i++) {
        if (backup_err && plans[i].backup_err) *backup_err = plans[i].backup_err;
        if (plans[i].written) {
            note_written(parts[i], plans[i]);
            continue;
        }
        forget(parts[i], plans[i]);
        if (parts[i].err == 0) parts[i].err = SAVE_HELD;
    }
    return failed ? -1 : 0;
}

const char* save_reason(int err) {
    switch (err) {
    case SAVE_NOT_REGULAR: return "Not a regular file";
    case SAVE_CHANGED: return "changed on disk since it was read";
    case SAVE_HELD: return "left as it was, as the other file failed";
    case SAVE_SAME: return "the two files of the pair are one file";
    case SAVE_FOREIGN_LINK: return "Not writing through a link owned by another user";
    case SAVE_NO_ROLLBACK: return "no place to keep its old bytes while it is written in place";
    case SAVE_UNSETTLED: return "an interrupted save of the pair cannot be finished yet";
    case SAVE_FOREIGN_RECORD: {
        static char text[128];
        std::snprintf(text, sizeof text, "%s belongs to uid %lu, another user's interrupted save", foreign_name,
                      static_cast<unsigned long>(foreign_owner));
        return text;
    }
    default: return std::strerror(err);
    }
}
