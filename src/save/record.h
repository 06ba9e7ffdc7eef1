#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// The two records that make a save crash-consistent. The commit record names
// the renames that finish the save (hidden names in the files' directories
// that become the files and their NAME~); once it is synced, a save is
// finished, by the next start where it was killed. The rollback record keeps
// the old bytes of the files the save writes in place; while it is there and
// no commit record is, the next start puts them back. Each record also names
// the save's files, for the message, and where its partner record is. Every
// name in a record is a plain name in one of the pair's directories, as
// recovery checks before it acts on one.

// The records' names in a directory of the pair.
constexpr char COMMIT_RECORD[] = ".orbmend-commit";
constexpr char ROLLBACK_RECORD[] = ".orbmend-rollback";

// A file in a directory. An empty `dir` is the directory of the record
// that names it; any other is an absolute path.
struct file_place {
    std::string dir;
    std::string name;
};

struct record_rename {
    file_place from;    // the hidden name
    std::string to;     // its new name in the same directory
    uint64_t ino;       // the file the hidden name holds
    bool backup;        // `to` is a NAME~
    std::string prior;  // a hidden name of what `to` held before (empty: nothing), to undo the rename
    uint64_t prior_ino = 0;
};

struct kept_file {
    file_place file;  // a file written in place
    uint64_t dev, ino;
    // The file as the save found it: its size, its change time (nanoseconds)
    // just before the first byte was written, and the size the save gives it.
    // A file of another size or changed before then is not the one the save
    // cut short.
    uint64_t size = 0, ctime_ns = 0, new_size = 0;
    std::string bytes;  // what it held before
};

enum record_kind : int { RECORD_COMMIT, RECORD_ROLLBACK };

struct save_record {
    record_kind kind = RECORD_COMMIT;
    bool legacy = false;             // an earlier version's record: renames without `prior`, files without their state
    std::vector<std::string> names;  // the save's files, as they were named
    file_place partner;              // the other record (name empty: none)
    std::vector<record_rename> renames;  // commit
    std::vector<file_place> hidden;      // rollback: hidden names to take away when undoing
    std::vector<kept_file> files;        // rollback
};

// Writes the record as a new file `name` in the directory, mode 0600, and
// syncs it and the directory. 0 or errno (EEXIST when the name is taken);
// nothing stays after a failure.
int record_write(int dirfd, const char* name, const save_record& rec);

// Reads a record. 0; ENOENT when there is none; EINVAL when the file is not
// a whole record of this program (one cut short by a crash before it was
// synced); EPERM when it is not a regular file that this user or root made,
// and so no record to act on or take away; or another errno.
int record_read(int dirfd, const char* name, save_record& rec);

// Takes a record away, and syncs the directory so that it stays away. 0 or
// errno (a record that is not there is away).
int record_remove(int dirfd, const std::string& name);

// Whether a name in a record is a plain name of a directory entry: no '/',
// not "." or "..", not empty.
bool plain_name(const std::string& name);
