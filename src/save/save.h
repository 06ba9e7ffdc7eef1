#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/regfile.h"
#include "save/seen.h"

// Reasons of a failed save besides errno values; all negative.
enum : int {
    SAVE_NOT_REGULAR = REG_NOT_REGULAR,  // a pipe, a device, a socket or a directory
    SAVE_CHANGED = -2,                   // another program wrote the file after this run read it
    SAVE_HELD = -3,                      // could be written, but the other file of the pair could not
    SAVE_SAME = -4,                      // the two files of the pair are one file
    SAVE_FOREIGN_LINK = -5,              // root, through a link another user planted (foreign_link)
    SAVE_NO_ROLLBACK = -6,               // to be written in place, but no place takes its old bytes
    SAVE_UNSETTLED = -7,                 // an interrupted save there could not be settled (recover_saves)
    SAVE_FOREIGN_RECORD = -8,            // a record of another user's interrupted save is in the way
};

// One file of a save: the descriptor's name, the whole content it is to
// hold, what this run last saw of it (updated by a save that writes it),
// and the result: 0, an errno value or one of the reasons above.
struct save_part {
    const char* name;
    const uint8_t* data;
    size_t len;
    file_seen* seen;
    int err;
};

// Saves one or two files as one step, crash-consistent: a kill or a power
// loss at any instant leaves, once the next start has settled it
// (recover_saves), both files old or both new, and both NAME~ of one
// generation. The save locks the files' directories (dir_locks) and
// settles what a killed save left there first. Each file is then tested the
// way opening it for writing would test it; it must be a regular file (links
// are followed to their target, but root never follows a link that another
// user planted) and unchanged on disk since this run saw it. Each new content
// goes to a temporary file in the file's directory (unnamed until it is
// complete), synced, with the old file's mode, owner and group. A file with
// several hard links, or one in a directory that takes no new file, is
// written in place instead, its old bytes kept in a rollback record first
// (where no place takes the record, the file is not written).
// Once all are ready and the files are found unchanged once more, a commit
// record names the renames, and they are done one right after the other. If
// any file fails, none is replaced and no temporary file stays. The first
// save of a file in a run keeps the file it replaces as NAME~ where it can,
// never failing for it. A NAME~ that cannot take its rename, where an older
// one stands, has the other file's NAME~ put back; either way *backup_err
// (when given) gets the errno value, else 0. Returns 0 when every part was written, else -1.
int save_files(save_part* parts, int n, int* backup_err = nullptr);

// The text of a result: "Not a regular file", "changed on disk since it was
// read", ... or the system's text of an errno value.
const char* save_reason(int err);
