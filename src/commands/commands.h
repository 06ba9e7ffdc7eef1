#pragma once
#include "engine/updreport.h"
#include "readers/scratch.h"

// The slot commands of the main menu. UPDATE, RELOAD, SORT and PICK work through
// the scratch tables of s, which keep what the command left in them. UPDATE
// and RELOAD return the report of their run, an empty one (RUN_NONE) when
// they stopped before it.
UpdReport doupdate(scratch& s);
UpdReport doreload(scratch& s);
void dolist();
void dosort(scratch& s);
void doclear();
// PICK: the sets chosen from a list of the whole bulletin go into a range's
// first slots in the order picked; returns how many were copied (0 when it
// stopped before or copied nothing). Its scratch tables hold the picks after.
int dopick(scratch& s);
