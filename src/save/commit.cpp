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
constexpr uint64_t NS = 1000000000;

std::string backup_of(const plan& p) { return p.t.base + BACKUP_MARK; }

// The old file is what was checked, or there is still none.
int still_as_checked(const plan& p) {
    struct stat st;
    if (fstatat(p.dirfd, p.t.base.c_str(), &st, 0) != 0) return errno == ENOENT && p.oldfd < 0 ? 0 : SAVE_CHANGED;
    return p.oldfd >= 0 && same_version(p.old, st) ? 0 : SAVE_CHANGED;
}

bool holds(int dirfd, const std::string& name, ino_t ino) {
    struct stat st;
    return fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_ino == ino;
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

void drop_backups(plan* plans, int n) {
    for (int i = 0; i < n; i++) {
        if (plans[i].backupname.empty()) continue;
        unlinkat(plans[i].dirfd, plans[i].backupname.c_str(), 0);
        plans[i].backupname.clear();
        plans[i].own_change();
    }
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
    if (older_stays) drop_backups(plans, n);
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
        for (const std::string* h : {&p.tmpname, &p.backupname, &p.priorname, &p.bpriorname}) {
            if (!h->empty()) r.hidden.push_back(place_of(p, *h, recdir));
        }
        if (p.inplace) {
            uint64_t ctime_ns =
                static_cast<uint64_t>(p.old.st_ctim.tv_sec) * NS + static_cast<uint64_t>(p.old.st_ctim.tv_nsec);
            r.files.push_back({place_of(p, p.t.base, recdir), static_cast<uint64_t>(p.old.st_dev),
                               static_cast<uint64_t>(p.old.st_ino), static_cast<uint64_t>(p.old.st_size), ctime_ns,
                               static_cast<uint64_t>(parts[i].len), p.kept});
        }
    }
    return r;
}

save_record commit_record(const save_part* parts, const plan* plans, int n, const journal& j) {
    save_record c = names_record(parts, n, RECORD_COMMIT);
    if (j.rollback) c.partner = {"", ROLLBACK_RECORD};
    for (int backups = 0; backups <= 1; backups++) {
        for (int i = 0; i < n; i++) {
            const plan& p = plans[i];
            if (backups && !p.backupname.empty()) {
                c.renames.push_back(
                    {place_of(p, p.backupname, j.dir), backup_of(p), p.backup_ino, true, p.bpriorname, p.bprior_ino});
            } else if (!backups && !p.inplace) {
                c.renames.push_back(
                    {place_of(p, p.tmpname, j.dir), p.t.base, p.new_ino, false, p.priorname, p.prior_ino});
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

// A failure before the commit record, or renames undone: the files written in place get their
// old bytes back, and the rollback record goes once they have them (else
// the next start puts them back).
int undo(save_part* parts, plan* plans, int n, journal& j, int failed, int err) {
    bool restored = true;
    for (int i = 0; i < n; i++) restored &= restore(plans[i], parts[i].seen);
    if (j.rollback && restored) record_remove(j.rdirfd, j.rname);
    if (j.commit) record_remove(j.dirfd, COMMIT_RECORD);
    parts[failed].err = err;
    return failed;
}

int first_of(const plan* plans, int n, bool inplace) {
    for (int i = 0; i < n; i++) {
        if (plans[i].inplace == inplace) return i;
    }
    return -1;
}

// Hidden links to what the renames replace, made before the commit record
// names them, so that a rename that fails, or a save that the next start
// cannot finish, is undone and the pair keeps one generation. A file whose
// old version cannot be kept is not saved; NAME~ that cannot be kept is not
// made, for either file.
int keep_priors(save_part* parts, plan* plans, int n) {
    bool backups = true;
    for (int i = 0; i < n; i++) {
        plan& p = plans[i];
        if (p.inplace || p.oldfd < 0) continue;
        if (int err = temp_link_name(p.dirfd, p.t.base.c_str(), p.priorname)) {
            parts[i].err = err;
            return i;
        }
        if (!holds(p.dirfd, p.priorname, p.old.st_ino)) {
            parts[i].err = SAVE_CHANGED;
            return i;
        }
        p.prior_ino = p.old.st_ino;
        p.own_change();
    }
    for (int i = 0; i < n; i++) {
        plan& p = plans[i];
        struct stat st;
        if (p.backupname.empty() || fstatat(p.dirfd, backup_of(p).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            S_ISDIR(st.st_mode)) {
            continue;
        }
        backups &=
            temp_link_name(p.dirfd, backup_of(p).c_str(), p.bpriorname) == 0 && holds(p.dirfd, p.bpriorname, st.st_ino);
        p.bprior_ino = st.st_ino;
    }
    if (!backups) drop_backups(plans, n);
    return -1;
}

// One rename of the commit: the hidden name, the name it takes, and the hidden
// link to what that name held.
struct commit_rename {
    plan* p;
    std::string* from;
    std::string to;
    const std::string* prior;
    ino_t ino;
};

// Undoes renames done, last first: each name gets back what it held, or goes
// where it held nothing. False when one cannot be undone.
bool undo_renames(commit_rename* done, int n) {
    bool undone = true;
    for (int k = n - 1; k >= 0; k--) {
        const commit_rename& r = done[k];
        if (!r.prior->empty()) {
            undone &= renameat(r.p->dirfd, r.prior->c_str(), r.p->dirfd, r.to.c_str()) == 0;
        } else if (holds(r.p->dirfd, r.to, r.ino)) {
            undone &= unlinkat(r.p->dirfd, r.to.c_str(), 0) == 0;
        }
    }
    return undone;
}

// The renames of the commit record, the files first, then both NAME~. A
// file that cannot take its rename (all but unheard of, in a directory that
// has just taken a new name) fails the save: the files renamed before it get
// their old versions back. A NAME~ that cannot take its rename fails no save,
// but undoes the other NAME~, so both stay of one generation. Returns the
// index of the failed part, or -1; *stuck when a rename could not be undone.
int rename_all(save_part* parts, plan* plans, int n, bool* stuck) {
    commit_rename list[4];
    int nfiles = 0, total = 0;
    for (int i = 0; i < n; i++) {
        plan& p = plans[i];
        if (!p.inplace) list[total++] = {&p, &p.tmpname, p.t.base, &p.priorname, p.new_ino};
    }
    nfiles = total;
    for (int i = 0; i < n; i++) {
        plan& p = plans[i];
        if (!p.backupname.empty()) list[total++] = {&p, &p.backupname, backup_of(p), &p.bpriorname, p.backup_ino};
    }
    int step = 0;
    for (int k = 0; k < total; k++) {
        commit_rename& r = list[k];
        if (renameat(r.p->dirfd, r.from->c_str(), r.p->dirfd, r.to.c_str()) == 0) {
            step_done(STEP_RENAMED, step++);
            continue;
        }
        int err = errno;
        if (k >= nfiles) {
            // Where no NAME~ stands (a directory has the name), nothing of
            // another generation stays: the other NAME~ may still be made.
            if (!is_regular(r.p->dirfd, r.to)) {
                r.p->backup_err = err;
                continue;
            }
            *stuck = !undo_renames(list + nfiles, k - nfiles);
            for (int i = 0; i < n; i++) plans[i].backup_err = err;
            break;
        }
        *stuck = !undo_renames(list, k);
        int failed = static_cast<int>(r.p - plans);
        parts[failed].err = err;
        return failed;
    }
    for (int k = 0; k < nfiles; k++) {
        list[k].from->clear();
        list[k].p->written = true;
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
    int failed = keep_priors(parts, plans, n);
    if (failed >= 0) return failed;
    // The hidden names last before a record names them.
    int err = 0;
    failed = sync_dirs(plans, n, &err);
    if (failed >= 0) {
        parts[failed].err = err;
        return failed;
    }
    step_done(STEP_HIDDEN_SYNCED);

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
    bool stuck = false;
    failed = rename_all(parts, plans, n, &stuck);
    int synced = -1;
    if (sync_dirs(plans, n, &err) >= 0) synced = err;
    step_done(STEP_RENAMES_SYNCED);
    if (stuck || synced >= 0) {
        // The next start finishes or undoes it from the commit record.
        for (int i = 0; i < n; i++) plans[i].keep_hidden = true;
        if (failed < 0) {
            failed = std::max(first_of(plans, n, false), 0);
            parts[failed].err = stuck ? EIO : synced;
        }
        return failed;
    }
    if (failed >= 0) {
        // Undone: the files written in place get their old bytes back too.
        for (int i = 0; i < n; i++) plans[i].written = false;
        return undo(parts, plans, n, j, failed, parts[failed].err);
    }
    // The rollback record goes first: once the commit record is gone, a
    // rollback record left would undo the finished save.
    if (j.rollback && (err = record_remove(j.rdirfd, j.rname)) != 0) {
        if (!j.commit) {
            parts[inplace].err = err;
            return inplace;
        }
        return -1;
    }
    step_done(STEP_ROLLBACK_REMOVED);
    if (j.commit) record_remove(j.dirfd, COMMIT_RECORD);
    step_done(STEP_DONE);
    return -1;
}
