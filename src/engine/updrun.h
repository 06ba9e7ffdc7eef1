#pragma once
#include "engine/updreport.h"
#include "engine/updwindows.h"
#include "readers/scratch.h"

// The work of UPDATE and RELOAD without their screens: the screens and the
// batch commands run these, and tell what happened from the report.

// UPDATE of slots lo..hi (within 0..99; lo > hi for none) of the working set,
// loaded already (seed: the load found no name file), from the bulletin of
// src, read through s; every colour mark starts normal. Returns the report,
// with how the windows ended (what updwindows returns) in its `end`. A
// bulletin read to its end without a single set (empty, blank, junk: no
// entry gives more than a name) ends with WINDOWS_EMPTY and the working set, its change flags and the marks as
// they were: an empty download never wipes the slots. A read or a seek of
// the bulletin that fails ends it the same way, with WINDOWS_READERR (its
// reason in s.readerr).
UpdReport updatezn(const runsource& src, int lo, int hi, int seed, scratch& s);

// The read of RELOAD: the first window of the bulletin of src into s. The
// sets of the whole bulletin go into s.bsets and what its reader passed over
// into s.notes, as UPDATE counts them (the bulletin is read again when it
// holds more than a window). Returns what the format's read_window returns, WINDOWS_EMPTY
// when the bulletin holds no set at all, or WINDOWS_READERR (its reason in
// s.readerr) when a read or a seek of it failed.
int reloadread(const runsource& src, scratch& s);

// RELOAD of the range a..b (the numbers as typed, in either order) of the
// working set, loaded already, from the scratch window that reloadread
// filled: slot min + k gets scratch entry k. Sets both change flags when
// anything was copied. Returns the report, each slot whose bytes changed
// marked so.
UpdReport reloadzn(int a, int b, const scratch& s);
