#pragma once
// The merge as the program first did it: every target slot compared with
// every source entry. The one-pass UPDATE looks slots up by name and number
// instead (mergeindex); the tests keep this as the reference it must agree with.
#include <cstdint>

#include "engine/merge.h"

// Merges source entries fst..fend into target slots tst..tend (both clamped
// to 0..99), each pair by merge_pair, with the masks in masks[j]. Every target
// slot loses its trailing white space; slots that are empty, begin with "."
// or hold their own placeholder name are skipped. Each slot's tally over
// the command goes into rep.slot[i] and its colour mark update[i] follows it
// (slot_mark). Returns the number of pairings that changed a slot.
int znupd(sat_name* tsn, kepfile* tk, int tst, int tend, const sat_name* fsn, const kepfile* fk, int fst, int fend,
          const uint16_t* masks, UpdReport& rep);
