#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// What was found of saves that a kill, a crash or a power loss cut short:
// for each such save, the files it was saving, as "stnmfile, kepfile".
struct recovery {
    std::vector<std::string> finished;  // finished from its commit record
    std::vector<std::string> undone;    // the files as they were before it (its old bytes put back)
    // Saves that could not be settled, as "stnmfile, kepfile: reason": their
    // records stay, and the pair is neither read nor written until they are.
    std::vector<std::string> unsettled;
    // Records not acted on, each as a whole line: a stale rollback record
    // (dropped), a record naming a file outside the pair (left).
    std::vector<std::string> ignored;
};

// Settles what killed saves left around the pair named `names` and `keps`
// (an empty name names no file), so that the pair is read whole: a save
// whose commit record is there is finished, or, where a prepared file is
// gone or a file was replaced since, undone; the old bytes of a rollback
// record without a commit record are put back into the file the save cut
// short, never into another. Hidden files that this user's ended runs left
// and that no record names are taken away; another user's are left to their
// owner. Holds the directories' locks meanwhile. Nothing is drawn: what was
// done is in `out`.
void recover_saves(const char* names, const char* keps, recovery& out);

// The same inside a save, which holds the locks already: its directories
// (with their absolute paths) and the device and inode numbers of the files
// now there.
struct recovery_scope {
    static constexpr int MAX = 2;
    int ndirs = 0;
    int dirfd[MAX] = {-1, -1};
    std::string absdir[MAX];
    int nfiles = 0;
    dev_t dev[MAX] = {};
    ino_t ino[MAX] = {};
};
void recover_saves_locked(const recovery_scope& scope, recovery& out);
