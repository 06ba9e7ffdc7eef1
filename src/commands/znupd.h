#pragma once
#include "store/records.h"

// Merges source entries fst..fend into target slots tst..tend: every target
// slot is paired with every source entry of the same name (case ignored) or
// the same catalogue number, receives the fields that the entry's mask in
// dataflg says it carries, and has its colour mark in update raised
// (ATTR_BRIGHT once, ATTR_CONFLICT more than once; callers set the marks to
// ATTR_NORMAL first). Ranges are clamped to 0..99. Returns the number of pairs.
int znupd(sat_name* tsn, kepfile* tk, int tst, int tend, const sat_name* fsn, const kepfile* fk, int fst,
          int fend);
