#pragma once

// A path split into its parts. There is no drive on this system (always
// empty); the directory is everything up to and including the last '/'; the
// name is the last component up to its last dot; the extension is that dot
// and what follows.
constexpr int FN_PART = 256;

struct fnparts {
    char drive[3];
    char dir[FN_PART];
    char name[FN_PART];
    char ext[FN_PART];
};

// What fnsplit found.
enum : int {
    FN_WILDCARDS = 0x01,  // the name or the extension holds '*' or '?'
    FN_EXTENSION = 0x02,
    FN_FILENAME = 0x04,  // the last component is not empty
    FN_DIRECTORY = 0x08,
};

// Splits `path` (leading blanks skipped) and returns the FN_ flags, or -1
// when the path is too long for the parts (nothing is ever cut).
int fnsplit(const char* path, fnparts* parts);

// Joins drive, directory (adding a '/' when it does not end in one), name and
// extension into `out` (`size` bytes). Returns the length of the joined
// path, or -1 when it does not fit (then `out` holds an empty text).
int fnmerge(char* out, int size, const char* drive, const char* dir, const char* name, const char* ext);
