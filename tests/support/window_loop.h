#pragma once
// The window loop of UPDATE as the program first did it, kept as the
// reference that the one-pass UPDATE must agree with: for every window the
// bulletin is rewound, the scratch tables reset, the window read from the
// start of the file with its offset, and merged into the range by comparing
// every slot with every entry.

// Same contract as updwindows (commands/updwindows.h).
int ref_updwindows(int type, int lo, int hi, int seed);
