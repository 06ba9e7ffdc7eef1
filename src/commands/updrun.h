#pragma once
#include "commands/updreport.h"

// The work of UPDATE and RELOAD without their screens: the screens and the
// batch commands run these, and read what happened in lastrun.

// UPDATE of slots lo..hi (within 0..99; lo > hi for none) of the working set,
// loaded already (seed: loadzn found no name file), from the bulletin on
// df.chan in format type; every colour mark starts normal. Returns what
// updwindows returns.
int updatezn(int type, int lo, int hi, int seed);

// The read of RELOAD: the first window of the bulletin on df.chan, in format
// type, into the scratch tables, with the reader's notes. Returns what
// rdwindow returns.
int reloadread(int type);

// RELOAD of the range a..b (the numbers as typed, in either order) of the
// working set, loaded already, from the scratch window that rdwindow filled:
// slot min + k gets scratch entry k. Sets both change flags when anything
// was copied; each slot whose bytes changed is marked so in lastrun.
void reloadzn(int a, int b);
