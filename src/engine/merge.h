#pragma once
#include <cstdint>

#include "engine/updreport.h"
#include "store/records.h"

// What one (slot, bulletin entry) pair of UPDATE came to.
enum PairResult : int {
    PAIR_NONE,     // the entry is not the slot's object
    PAIR_OLDER,    // the slot's object, older than what the slot holds: nothing copied
    PAIR_SAME,     // paired; the slot already held what the entry gives
    PAIR_CHANGED,  // paired; the entry changed the slot
};

// The merge rule for one pair: slot tsn/tk (its name stripped), whose
// catalogue number is tid (-1 for none), and an entry fsn/fk with the
// field-presence mask m.
// - The entry is the slot's object when it gives a name (DF_NAME in its mask)
//   equal to the slot's, case ignored, unless both carry catalogue numbers
//   above 0 and these differ; or when its number equals the slot's number
//   above 0.
// - An entry that gives nothing the copy rule copies does not pair, nor
//   does one that would bring elements (the whole record or the leading
//   block) and whose epoch is earlier than the slot's.
// - A pairing copies the fields that the mask names (the name never); one by
//   number with an entry that gives another name notes that name
//   (st.renamed, st.bulletin_name).
// The pair is tallied in st (pairings, changed, conflict, older). Several
// sets of one object (one catalogue number) leave the newest, and conflict
// only when two different sets have the newest epoch; entries of two objects
// (one paired by name, another by number) conflict.
// tsn, tk: the target's (the slot's) name and Kep record; fsn, fk: those of the entry it is filled from.
PairResult merge_pair(sat_name& tsn, kepfile& tk, long tid, const sat_name& fsn, const kepfile& fk, uint16_t m,
                      SlotReport& st);

// Readies target slot i for the merge: strips its trailing white space and
// reads its catalogue number once a command (into st.id, -1 for none), so
// that which entries pair does not hang on where the windows of the bulletin
// fall. False, with st.skipped set, when the slot is empty, begins with "." or
// holds a placeholder name (placeholder_name): it has nothing to be matched by.
bool merge_target(sat_name& tsn, int i, SlotReport& st);
