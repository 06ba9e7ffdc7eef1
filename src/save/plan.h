#pragma once
// One file's way through a save (save.cpp prepares it, commit.cpp
// commits it). Not for use outside the save.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "save/save.h"
#include "save/target.h"

struct plan {
    file_target t;
    std::string absdir;  // the directory's absolute path, for the records and the NAME~ rule
    int dirfd = -1;
    int oldfd = -1;  // the existing file, opened as a write opens it
    bool readable = false;
    struct stat old = {};
    bool as_seen = false;  // the existing file was what this run last saw of it
    bool inplace = false;
    int newfd = -1;       // the new version; unnamed until it gets `tmpname`
    std::string tmpname;  // the new version's hidden name
    ino_t new_ino = 0;
    bool first_save = false;  // this run has not yet made the file's NAME~
    std::string backupname;   // the hidden name of NAME~ to be
    ino_t backup_ino = 0;
    std::string priorname;  // a hidden link to the old file, to undo its rename
    ino_t prior_ino = 0;
    std::string bpriorname;  // a hidden link to the NAME~ there was, to undo its rename
    ino_t bprior_ino = 0;
    bool keep_hidden = false;  // a commit record left for the next start names the hidden names
    std::string kept;          // in place: the old bytes
    bool overwritten = false;
    int backup_err = 0;  // NAME~ could not take its rename (errno)
    bool written = false;

    plan() = default;
    plan(const plan&) = delete;
    plan& operator=(const plan&) = delete;
    ~plan() {
        for (const std::string* n : {&tmpname, &backupname, &priorname, &bpriorname}) {
            if (!n->empty() && !keep_hidden) unlinkat(dirfd, n->c_str(), 0);
        }
        for (int fd : {newfd, oldfd, dirfd}) {
            if (fd >= 0) close(fd);
        }
    }
    // The save itself changed the old file's status (a link to it, room made
    // in it): the status it is compared with from now on.
    void own_change() {
        struct stat st;
        if (oldfd >= 0 && fstat(oldfd, &st) == 0 && st.st_ino == old.st_ino) old = st;
    }
    std::string path() const { return (absdir == "/" ? "" : absdir) + "/" + t.base; }
};

// Every part is checked and prepared: now the files change, crash-consistent.
// Returns the index of the part that failed, with its reason in parts, or -1.
int commit(save_part* parts, plan* plans, int n);
