#pragma once
// The window loop of UPDATE as the program first did it, kept as the
// reference that the one-pass UPDATE must agree with: for every window the
// bulletin is rewound, the scratch tables reset, the window read from the
// start of the file with its offset, and merged into the range by comparing
// every slot with every entry (znupd). The seeding and the counts are the
// program's own steps.

#include "engine/updwindows.h"

// Same contract as updwindows.
int ref_updwindows(const runsource& src, int lo, int hi, int seed, scratch& s, UpdReport& rep);
