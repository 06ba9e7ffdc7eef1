#pragma once
#include <cstdio>

// Where opening a file to read it as a regular file stopped.
enum : int { SPOOL_OPEN = 0, SPOOL_COPY = 1 };

// A stream that reads the file `name` from its start, and again after a
// rewind, as a regular file; "-" is standard input. A regular file is opened
// as fopen_regular opens it. A pipe or a FIFO (also /dev/stdin or /dev/fd/N
// on one) is first copied whole, once, into an unnamed temporary file in
// $TMPDIR (else /tmp), and the stream reads the copy. A directory, a device
// or a socket gives REG_NOT_REGULAR and is never opened, so that nothing
// waits on it or wakes it. On failure *err holds the reason (an errno value
// or REG_NOT_REGULAR) and *stage SPOOL_OPEN, or SPOOL_COPY when the copy
// could not be made (a full disk, a file size limit).
FILE* spool_open(const char* name, int* err, int* stage);
