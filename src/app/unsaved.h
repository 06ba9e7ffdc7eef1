#pragma once
#include "store/znwrite.h"

// The end of a run whose pair could not be saved: each file that failed and
// why on standard error ("orbmend: cannot write NAME: REASON"), then the
// working set written to a rescue pair and where it went, or why it could
// not be. Call it once the terminal is restored. Returns the exit status, 2.
int report_unsaved(const znreport& r);

// A save that wrote the pair but could not make a NAME~: said on standard
// error, naming the backups of the files written ("orbmend: the backups
// stnmfile~ and kepfile~ could not be made: REASON"): the two are made as
// one generation, so neither was.
void report_backups(const znreport& r);
