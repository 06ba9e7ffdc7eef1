#pragma once
#include <cstdio>

#include "readers/scratch.h"

// rd_list: read a list, the reader of the keyword format that LIST writes too.
// Reads one window of a verbose keyword bulletin (or a listing written by
// LIST): entries off .. off+99 go into the scratch tables of s and their
// field-presence masks (all cleared first). With s.igflag set the "#"
// numbers of header lines are ignored and entries are numbered in file
// order. `chan` is positioned at the start of the bulletin. Returns 1 when
// any line belongs to an entry past the window, else 0.
int rd_list(FILE* chan, scratch& s, int off);
