#pragma once

struct ifile;

// Brings the working set into memory: each of the two files is read unless
// its change flag says memory is newer. A missing or short Kep file resets
// the Kep table (both tables when kboth is non-zero); a missing or short name
// file resets both tables and gives 1. Otherwise 0. Only a file that does not
// exist counts as missing: one that is there but cannot be read (no
// permission, an I/O error, a directory, a pipe or a device) gives -1 with
// its descriptor in *which and the reason in *err (an errno value, or
// REG_NOT_REGULAR for a pipe, a device or a socket): the command stops, with
// the tables as they were. Nothing is created, nothing shown. What each file
// is on disk is noted in its descriptor, for the save's comparison.
int load_working_set(int kboth, const ifile** which, int* err);
