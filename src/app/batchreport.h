#pragma once
#include <cstdio>

#include "engine/updreport.h"

// The report of a batch UPDATE or RELOAD, from its run and the working set:
// one line for each slot of the range that changed, kept its own newer set,
// conflicted or was not found, such as
//   "89  OSCAR 7 (AO-7)    07530  02Dec2026  09Dec2026      2 days  updated"
// (slot, name, catalogue number, the date of its epoch before and after, the
// age of its set now, what happened; for a slot that kept its own set, the
// date of the newest older one refused), then the summary line of the screen.
// Texts from the files have their control bytes as '?'.
void batch_report(FILE* out, const UpdReport& rep);
