#pragma once

// Brings the working set into memory: each of the two files is read unless
// its change flag says memory is newer. A missing or short Kep file resets
// the Kep table (both tables when kboth is non-zero); a missing or short name
// file resets both tables and gives 1. Otherwise 0. Nothing is shown or created.
int loadzn(int kboth);
