// The commit of a save: NAME~ to be, the rollback record, the writes in
// place, the commit record, the renames, in an order that a kill at any
// instant leaves for the next start to finish or undo (recover.cpp).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "save/backups.h"
#include "save/io.h"
#include "save/places.h"
#include "save/plan.h"
#include "save/record.h"
#include "save/steps.h"
#include "save/temp.h"

namespace {

constexpr char BACKUP_MARK = '~';
// In place, the file is written block by block.
constexpr size_t BLOCK = 4096;

std::string backup_of(const plan& p) { return p.t.base + BACKUP_MARK; }

// The old file is what was checked, or there is still none.
int still_as_checked(const plan& p) {
    struct stat st;
    if (fstatat(p.dirfd, p.t.base.c_str(), &st, 0) != 0) return errno == ENOENT && p.oldfd < 0 ? 0 : SAVE_CHANGED;
    return p.oldfd >= 0 && same_version(p.old, st) ? 0 : SAVE_CHANGED;
}

bool is_regular(int dirfd, const std::string& name) {
    struct stat st;
    return fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// NAME~ to be, under a hidden name: a second link to the old file where the
// save renames, a copy where it writes in place. False where it cannot be
// made, or where NAME~ could not take it (a directory).
bool make_candidate(plan& p) {
    struct stat st;
    if (fstatat(p.dirfd, backup_of(p).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode)) return false;
    } else if (errno != ENOENT) {
        return false;
    }
    std::string name;
    if (!p.inplace) {
        if (temp_link_name(p.dirfd, p.t.base.c_str(), name) != 0) return false;
        bool same = fstatat(p.dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_ino == p.old.st_ino;
        if (!same) {
            unlinkat(p.dirfd, name.c_str(), 0);
            return false;
        }
    } else {
        int fd = new_version(p.dirfd, name);
        if (fd < 0) return false;
        bool ok = pwrite_all(fd, p.kept.data(), p.kept.size(), 0) && fchmod(fd, p.old.st_mode & 07777) == 0 &&
                  fsync(fd) == 0 && (!name.empty() || temp_link_fd(p.dirfd, fd, name) == 0) && fstat(fd, &st) == 0;
        close(fd);
        if (!ok) {
            if (!name.empty()) unlinkat(p.dirfd, name.c_str(), 0);
            return false;
        }
    }
    p.backupname = name;
    p.backup_ino = st.st_ino;
    p.own_change();
    return true;
}

// Both NAME~ of one generation: where a file gets no NAME~ from this save
// while an older one stands there, no file gets one.
void prepare_backups(plan* plans, int n) {
    bool older_stays = false;
    for (int i = 0; i < n; i++) {
        plan& p = plans[i];
        p.first_save = !backup_done(p.path());
        if (p.first_save && p.oldfd >= 0 && make_candidate(p)) {
            step_done(STEP_BACKUP_READY, i);
        } else if (p.first_save) {
            older_stays |= is_regular(p.dirfd, backup_of(p));
        }
    }
    if (!older_stays) return;
    for (int i = 0; i < n; i++) {
        if (plans[i].backupname.empty()) continue;
        unlinkat(plans[i].dirfd, plans[i].backupname.c_str(), 0);
        plans[i].backupname.clear();
        plans[i].own_change();
    }
}

// Syncs each directory of the save once. -1, or the index of the part
// whose directory failed, with its reason in *err.
int sync_dirs(const plan* plans, int n, int* err) {
    for (int i = 0; i < n; i++) {
        bool repeat = false;
        for (int j = 0; j < i; j++) repeat |= plans[j].absdir == plans[i].absdir;
        if (!repeat && (*err = sync_dir(plans[i].dirfd)) != 0) return i;
    }
    return -1;
}

// A file of a plan as a record in `recdir` names it.
file_place place_of(const plan& p, const std::string& name, const std::string& recdir) {
    return {p.absdir == recdir ? "" : p.absdir, name};
}

// Where the records go: the directory of the first file that is renamed or
// gets a NAME~, as it takes new names; the rollback record of a save without
// renames goes to the first directory of the save that takes it, else to the
// state places.
struct journal {
    int dirfd = -1;  // the directory of both records, when the save renames
    std::string dir;
    int rdirfd = -1;  // the rollback record's directory
    std::string rname;
    bool own_rdir = false;
    bool rollback = false;
    bool commit = false;

    journal() = default;
    journal(const journal&) = delete;
    journal& operator=(const journal&) = delete;
    ~journal() {
        if (own_rdir) close(rdirfd);
    }
};

save_record names_record(const save_part* parts, int n, record_kind kind) {
    save_record r;
    r.kind = kind;
    for (int i = 0; i < n; i++) r.names.push_back(parts[i].name);
    return r;
}

save_record rollback_record(const save_part* parts, const plan* plans, int n, const journal& j,
                            const std::string& recdir) {
    save_record r = names_record(parts, n, RECORD_ROLLBACK);
    if (j.dirfd >= 0) r.partner = {j.dir == recdir ? "" : j.dir, COMMIT_RECORD};
    for (int i = 0; i < n; i++) {
        const plan& p = plans[i];
        for (const std::string* h : {&p.tmpname, &p.backupname}) {
            if (!h->empty()) r.hidden.push_back(place_of(p, *h, recdir));
        }
        if (p.inplace) {
            r.files.push_back({place_of(p, p.t.base, recdir), static_cast<uint64_t>(p.old.st_dev),
                               static_cast<uint64_t>(p.old.st_ino), p.kept});
        }
    }
    return r;
}

save_record commit_record(const save_part* parts, const plan* plans, int n, const journal& j) {
    save_record c = names_record(parts, n, RECORD_COMMIT);
    if (j.rollback) c.partner = {"", ROLLBACK_RECORD};
    for (int backups = 1; backups >= 0; backups--) {
        for (int i = 0; i < n; i++) {
            const plan& p = plans[i];
            if (backups && !p.backupname.empty()) {
                c.renames.push_back({place_of(p, p.backupname, j.dir), backup_of(p), p.backup_ino, true});
            } else if (!backups && !p.inplace) {
                c.renames.push_back({place_of(p, p.tmpname, j.dir), p.t.base, p.new_ino, false});
            }
        }
    }
    return c;
}

int write_rollback(const save_part* parts, const plan* plans, int n, journal& j) {
    auto try_at = [&](int fd, const std::string& dir, const std::string& name) {
        int err = record_write(fd, name.c_str(), rollback_record(parts, plans, n, j, dir));
        if (err == 0) {
            j.rdirfd = fd;
            j.rname = name;
            j.rollback = true;
        }
        return err;
    };
    if (j.dirfd >= 0) return try_at(j.dirfd, j.dir, ROLLBACK_RECORD);
    for (int i = 0; i < n; i++) {
        if (plans[i].inplace && try_at(plans[i].dirfd, plans[i].absdir, ROLLBACK_RECORD) == 0) return 0;
    }
    const plan* first = nullptr;
    for (int i = 0; i < n && !first; i++) {
        if (plans[i].inplace) first = &plans[i];
    }
    for (const std::string& place : state_places()) {
        int fd = open_place(place, true);
        if (fd < 0) continue;
        if (try_at(fd, place, place_record_name(first->old.st_dev, first->old.st_ino)) == 0) {
            j.own_rdir = true;
            return 0;
        }
        close(fd);
    }
    return SAVE_NO_ROLLBACK;
}

int overwrite(const save_part& part, plan& p, int index) {
    p.overwritten = true;
    for (size_t at = 0; at < part.len; at += BLOCK) {
        size_t len = std::min(BLOCK, part.len - at);
        if (!pwrite_all(p.oldfd, part.data + at, len, static_cast<off_t>(at))) return errno;
        step_done(STEP_IN_PLACE_BLOCK, index);
    }
    if (ftruncate(p.oldfd, static_cast<off_t>(part.len)) != 0) return errno;
    if (fsync(p.oldfd) != 0) return errno;
    step_done(STEP_IN_PLACE_SYNCED, index, p.oldfd);
    return 0;
}

// Puts the old bytes back into a file written in place. Its modification
// time is this run's now, which is no change by anyone else. False when
// they could not be put back.
bool restore(plan& p, file_seen* seen) {
    if (!p.overwritten) return true;
    if (!pwrite_all(p.oldfd, p.kept.data(), p.kept.size(), 0) || ftruncate(p.oldfd, p.old.st_size) != 0 ||
        fsync(p.oldfd) != 0) {
        return false;
    }
    struct stat st;
    if (seen && fstat(p.oldfd, &st) == 0) seen_present(*seen, st);
    return true;
}

// A failure before the commit record: the files written in place get their
// old bytes back, and the rollback record goes once they have them (else
// the next start puts them back).
int undo(save_part* parts, plan* plans, int n, journal& j, int failed, int err) {
    bool restored = true;
    for (int i = 0; i < n; i++) restored &= restore(plans[i], parts[i].seen);
    if (j.rollback && restored) record_remove(j.rdirfd, j.rname);
    parts[failed].err = err;
    return failed;
}

int first_of(const plan* plans, int n, bool inplace) {
    for (int i = 0; i < n; i++) {
        if (plans[i].inplace == inplace) return i;
    }
    return -1;
}

// The renames of the commit record, NAME~ first. A NAME~ that cannot take
// its rename is left out; a file that cannot (all but unheard of, in a
// directory that has just taken a new name) is the save's failure, the
// results telling which file was replaced.
int rename_all(save_part* parts, plan* plans, int n) {
    int step = 0;
    for (int i = 0; i < n; i++) {
        plan& p = plans[i];
        if (p.backupname.empty()) continue;
        // A rename onto another link of the same file leaves both names.
        renameat(p.dirfd, p.backupname.c_str(), p.dirfd, backup_of(p).c_str());
        unlinkat(p.dirfd, p.backupname.c_str(), 0);
        p.backupname.clear();
        step_done(STEP_RENAMED, step++);
    }
    for (int i = 0; i < n; i++) {
        plan& p = plans[i];
        if (p.inplace) continue;
        if (renameat(p.dirfd, p.tmpname.c_str(), p.dirfd, p.t.base.c_str()) != 0) {
            parts[i].err = errno;
            return i;
        }
        p.tmpname.clear();
        p.written = true;
        step_done(STEP_RENAMED, step++);
    }
    return -1;
}

}  // namespace

int commit(save_part* parts, plan* plans, int n) {
    for (int i = 0; i < n; i++) {
        if (int err = still_as_checked(plans[i])) {
            parts[i].err = err;
            return i;
        }
    }
    prepare_backups(plans, n);
    for (int i = 0; i < n; i++) {
        plan& p = plans[i];
        if (p.inplace) continue;
        if (p.tmpname.empty()) {
            if (int err = temp_link_fd(p.dirfd, p.newfd, p.tmpname)) {
                parts[i].err = err;
                return i;
            }
        }
        struct stat st;
        if (fstat(p.newfd, &st) != 0) {
            parts[i].err = errno;
            return i;
        }
        p.new_ino = st.st_ino;
        step_done(STEP_LINKED, i);
    }
    // The hidden names last before a record names them.
    int err = 0;
    int failed = sync_dirs(plans, n, &err);
    if (failed >= 0) {
        parts[failed].err = err;
        return failed;
    }

    journal j;
    for (int i = 0; i < n && j.dirfd < 0; i++) {
        if (!plans[i].inplace || !plans[i].backupname.empty()) {
            j.dirfd = plans[i].dirfd;
            j.dir = plans[i].absdir;
        }
    }
    int inplace = first_of(plans, n, true);
    if (inplace >= 0) {
        if ((err = write_rollback(parts, plans, n, j)) != 0) return undo(parts, plans, n, j, inplace, err);
        step_done(STEP_ROLLBACK_SYNCED);
        for (int i = 0; i < n; i++) {
            if (!plans[i].inplace) continue;
            if ((err = overwrite(parts[i], plans[i], i)) != 0) return undo(parts, plans, n, j, i, err);
        }
    }
    if (j.dirfd >= 0) {
        err = record_write(j.dirfd, COMMIT_RECORD, commit_record(parts, plans, n, j));
        if (err) return undo(parts, plans, n, j, std::max(first_of(plans, n, false), 0), err);
        j.commit = true;
        step_done(STEP_COMMIT_SYNCED);
    }
    for (int i = 0; i < n; i++) plans[i].written = plans[i].inplace;
    failed = rename_all(parts, plans, n);
    sync_dirs(plans, n, &err);
    step_done(STEP_RENAMES_SYNCED);
    if (j.rollback) {
        record_remove(j.rdirfd, j.rname);
        step_done(STEP_ROLLBACK_REMOVED);
    }
    if (j.commit) record_remove(j.dirfd, COMMIT_RECORD);
    step_done(STEP_DONE);
    return failed;
}
