#pragma once
#include "engine/updreport.h"
#include "readers/scratch.h"

// RELOAD through a select file, each listed object into a slot of its own.
// Scratch entry j (as pick_reread read it) goes to slot target[j] of the
// working set, unless that slot holds the same object (the same catalogue
// number) with a newer set, which it keeps (SLOT_OLDER_KEPT, the entry's
// epoch refused). The slots past the select file's lines, first..hi, get
// placeholders as RELOAD gives them (slot lo + k scratch entry k); every
// other slot of lo..hi keeps what it holds (SLOT_NOT_FOUND). Sets both
// change flags when a byte changed. Returns the report, each slot whose
// bytes changed marked so.
UpdReport selectzn(int lo, int hi, int first, const int* target, int n, const scratch& s);
