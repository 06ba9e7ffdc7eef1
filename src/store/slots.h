#pragma once
#include "store/records.h"

// Reset slots st..end (clamped to 0..99) of the given tables to the
// placeholder record; a null table is left alone. Returns the number of
// records reset, names and Kep records counted separately.
int clrzn(sat_name* snptr, kepfile* kptr, int st, int end);

// Resets one record pair, as clrzn resets slot i (0..99) of its tables.
void clrslot(sat_name& sn, kepfile& kp, int i);

// Copy whole records fsn/fk[fst...] into tsn/tk[tst..tend], one source entry
// a target slot, stopping at target slot 99 or after source entry 99.
// Returns the number of slots copied.
int zncpy(sat_name* tsn, kepfile* tk, int tst, int tend, const sat_name* fsn, const kepfile* fk, int fst);

// The slots a command's range covers: the smaller to the larger of its two
// numbers, within 0..99. Returns 0 when none (a range wholly above 99).
int slot_range(int a, int b, int* lo, int* hi);
