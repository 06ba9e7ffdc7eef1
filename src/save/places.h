#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// Where a rollback record goes when no directory of the pair takes a new
// file, first first: $XDG_STATE_HOME/orbmend, ~/.local/state/orbmend, then
// the temporary directory ($TMPDIR, else /tmp). Only absolute paths count.
std::vector<std::string> state_places();

// Opens a place's directory; with make, makes it first where it is missing,
// and the missing directories above it (mode 0700). The descriptor, or -1
// with errno.
int open_place(const std::string& dir, bool make);

// A rollback record's name in such a place, after the first file it keeps:
// "orbmend-rollback-DEV-INO", so a start finds the record of its own files.
std::string place_record_name(dev_t dev, ino_t ino);
