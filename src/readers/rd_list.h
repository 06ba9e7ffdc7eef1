#pragma once
#include <cstdio>

#include "store/records.h"

// Set by RELOAD: when not 0, the "#" numbers of header lines are ignored and
// entries are numbered in file order.
extern int igflag;

// The highest entry number a "#" can give.
constexpr int MAXENTRY = 32767;

// Reads one window of a verbose keyword bulletin (or a listing written by
// LIST): entries off .. off+99 go into sat[0..99], kep[0..99] and their
// field-presence masks dataflg[0..99] (all cleared first). `chan` is
// positioned at the start of the bulletin. Returns 1 when any line belongs
// to an entry past the window, else 0.
int rd_list(FILE* chan, sat_name* sat, kepfile* kep, int off);
