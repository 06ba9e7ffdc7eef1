#pragma once
#include "store/records.h"

// Slots whose set has gone too long without a newer one: an object that has
// decayed, or one the bulletins stopped carrying, looks like any other
// missing object until its age is told.

// The age in days above which a set is stale, unless the run is told another.
constexpr int STALE_DAYS_DEFAULT = 14;
// The largest age a run may be told: over 270 years, older than any epoch.
constexpr int STALE_DAYS_MAX = 99999;

// The slots of lo..hi (within 0..99) of the tables whose set is older than
// `days` whole days now (kep_age), lowest first into slots[], which has room
// for every slot of the range. A slot the merge never pairs (empty,
// beginning with "."), or one holding a placeholder ("Sat07", of any slot),
// holds no object and is never stale, nor is one whose epoch is no date (an
// age beyond STALE_DAYS_MAX, or in the future by as much). Returns how many.
int stale_slots(const sat_name* sn, const kepfile* k, int lo, int hi, int days, int* slots);
