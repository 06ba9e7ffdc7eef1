#pragma once
#include "engine/updreport.h"
#include "readers/scratch.h"

// The slot commands of the main menu. UPDATE, RELOAD and SORT work through
// the scratch tables of s, which keep what the command left in them. UPDATE
// and RELOAD return the report of their run, an empty one (RUN_NONE) when
// they stopped before it.
UpdReport doupdate(scratch& s);
UpdReport doreload(scratch& s);
void dolist();
void dosort(scratch& s);
void doclear();
