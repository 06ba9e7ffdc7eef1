#pragma once

#include "store/ifile.h"

// Asks for the file of descriptor `fptr` (its stream closed), offering its
// display name, and opens it with `mode`; a name that cannot be opened as a
// regular file is reported and asked for again, and so is a bulletin (df)
// that would be a file of the pair or the list file (see role_clash and
// list_clash). Uses the line buffer `buf`.
// Returns 0 with `name` and `chan` set, or -1 when the user gave up.
int znfopen(ifile* fptr, const char* mode, const char* str);
