#pragma once
#include <cstddef>

struct ifile;

// Why the load stopped at a file that is there, besides errno values and
// REG_NOT_REGULAR: the file is shorter than its 100 records.
constexpr int LOAD_DAMAGED = -2;

// Brings the working set into memory: each of the two files is read unless
// its change flag says memory is newer. A missing Kep file resets the Kep
// table (both tables when kboth is non-zero); a missing name file resets both
// tables and gives 1. Otherwise 0. Only a file that does not exist counts as
// missing: one that is there but cannot be read (no permission, an I/O
// error, a directory, a pipe or a device) or is shorter than its 100 records
// gives -1 with its descriptor in *which and the reason in *err (an errno
// value, REG_NOT_REGULAR for a pipe, a device or a socket, or LOAD_DAMAGED,
// with the bytes it holds in *found when given): the command stops, with the
// tables as they were. A longer file gives its first 100 records; what
// follows them is kept in its descriptor's tail, for the save. Nothing is
// created, nothing shown. What each file is on disk is noted in its
// descriptor, for the save's comparison.
int load_working_set(int kboth, const ifile** which, int* err, long long* found = nullptr);

// The bytes of the 100 records of a file of the pair: 3600 for the name
// file, 17800 for the Kep file.
size_t records_size(const ifile& f);
