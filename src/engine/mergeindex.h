#pragma once
#include <cstdint>

#include "engine/updreport.h"
#include "store/records.h"

// The slots of UPDATE's range looked up by name and by catalogue number, so
// that each bulletin entry meets only the slots it can pair with instead of
// all of them: at a million sets, comparing every entry with every slot would
// be most of the work. The keys do not change during a command (the merge
// reads a slot's number once and never copies a name), so the index is
// built once, after any seeding.
constexpr int MERGEINDEX_BUCKETS = 128;

struct mergeindex {
    int lo, hi;
    bool idless;                        // a slot indexed has no catalogue number: it pairs by name with any entry
    int name_head[MERGEINDEX_BUCKETS];  // first slot of a name's bucket, -1 none
    int name_next[NSLOTS];
    int id_head[MERGEINDEX_BUCKETS];
    int id_next[NSLOTS];
};

// Indexes slots lo..hi (within 0..99) of the working set tsn, doing to them
// what the merge does at its first window: names stripped of trailing white
// space, slots that are never paired marked skipped in rep, and every other
// slot's catalogue number read into rep.
void mergeindex_build(mergeindex& ix, sat_name* tsn, int lo, int hi, UpdReport& rep);

// Whether an entry with catalogue number id (0: none) may pair with a slot
// of the index, the numbers of whose slots are in rep: false only when no
// slot has that number and every slot has one.
bool mergeindex_may_pair(const mergeindex& ix, const UpdReport& rep, long id);

// The merge of one scratch window, entries 0..99 of fsn/fk with the masks in
// masks, into the indexed slots: the pairs that comparing every slot with
// every entry gives, in the same order for every slot. An entry
// that meets a slot by name or number is first handed to `finish` with ctx
// (unless null), which completes what the reader left for later in fk, or
// gives false when the entry is no set after all: it then pairs with none.
// Returns the number of pairings that changed a slot.
int mergeindex_merge(const mergeindex& ix, sat_name* tsn, kepfile* tk, const sat_name* fsn, const kepfile* fk,
                     const uint16_t* masks, UpdReport& rep, bool (*finish)(void* ctx, int j), void* ctx);
