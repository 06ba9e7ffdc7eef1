#pragma once
#include <cstdio>

#include "store/records.h"

// Reads one window of a NASA two- or three-line bulletin: bulletin entries
// off .. off+99 go into sat[0..99], kep[0..99] and their field-presence masks
// dataflg[0..99] (all cleared first; a complete set leaves DF_NASA3, or
// DF_NASA2 in a bulletin of two-line sets). `chan` is positioned at the start
// of the bulletin. Returns 1 when entries follow the window, 0 when none do,
// -1 when the first line is a line 2 or line 1 of a set in the window is not
// a line 1, -2 when its line 2 is not a line 2, -3 when the two lines carry
// different catalogue numbers.
int rd_nasa(FILE* chan, sat_name* sat, kepfile* kep, int off);

// After a format error: the bulletin line (from 1, counted by line feeds) that was refused.
extern int nasa_errline;
