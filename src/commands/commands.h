#pragma once
#include "commands/session.h"
#include "engine/updreport.h"

// The slot commands of the main menu, each handed the session. UPDATE,
// RELOAD, SORT and PICK work through its scratch tables, which keep what the
// command left in them. UPDATE and RELOAD return the report of their run, an
// empty one (RUN_NONE) when they stopped before it.
UpdReport doupdate(session& s);
UpdReport doreload(session& s);
void dolist(session& s);
void dosort(session& s);
void doclear(session& s);
// PICK: the sets chosen from a list of the whole bulletin go into a range's
// first slots in the order picked; returns how many were copied (0 when it
// stopped before or copied nothing). Its scratch tables hold the picks after.
int dopick(session& s);
