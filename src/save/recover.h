#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// What was found of saves that a kill, a crash or a power loss cut short:
// for each such save, the files it was saving, as "stnmfile, kepfile".
struct recovery {
    std::vector<std::string> finished;  // finished from its commit record
    std::vector<std::string> undone;    // the files as they were before it (its old bytes put back)
};

// Settles what killed saves left around the pair named `names` and `keps`
// (an empty name names no file), so that the pair is read whole: a save
// whose commit record is there is finished, or, where its prepared files are
// gone, undone; the old bytes of a rollback record without a commit record
// are put back. Hidden files of runs that have ended are taken away. Holds
// the directories' locks meanwhile. Nothing is drawn: what was done is in
// `out`.
void recover_saves(const char* names, const char* keps, recovery& out);

// The same inside a save, which holds the locks already: its directories
// and the device and inode numbers of the files now there.
struct recovery_scope {
    static constexpr int MAX = 2;
    int ndirs = 0;
    int dirfd[MAX] = {-1, -1};
    int nfiles = 0;
    dev_t dev[MAX] = {};
    ino_t ino[MAX] = {};
};
void recover_saves_locked(const recovery_scope& scope, recovery& out);
