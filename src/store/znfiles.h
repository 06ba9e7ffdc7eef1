#pragma once
#include <cstdio>

#include "store/records.h"

// Block readers and writers of the two files: one transfer of all 100
// records. The readers return the number of whole records read.
unsigned rd_znsf(FILE* chan, sat_name* sn);
unsigned rd_znkf(FILE* chan, kepfile* kfl);
unsigned wr_znsf(FILE* chan, const sat_name* sn);
unsigned wr_znkf(FILE* chan, const kepfile* kfl);

// Replace a file with the 100 records of a table, atomically: the records go
// to a temporary file in the same directory, which is flushed, synced and
// renamed over the target (a symbolic link is followed to its target, and
// the old file's permission bits are kept). The old file stays whole on any
// failure. Returns 0, or the errno value of the step that failed.
int znsave_sf(const char* path, const sat_name* sn);
int znsave_kf(const char* path, const kepfile* kfl);
