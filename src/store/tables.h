#pragma once
#include <cstdint>

#include "store/records.h"

// The working set (what the tracking program's files hold or will hold) and
// the scratch tables (one bulletin window, or SORT's working copy).
extern sat_name znsn[NSLOTS];
extern kepfile znkep[NSLOTS];
extern sat_name tznsn[NSLOTS];
extern kepfile tznkep[NSLOTS];

// Field-presence masks of the scratch slots (bits DF_* of store/fieldbits.h),
// set by the bulletin readers.
extern uint16_t dataflg[NSLOTS];
// Colour marks of the working-set slots (platform/attrs.h): ATTR_NORMAL,
// ATTR_BRIGHT when updated, ATTR_CONFLICT when conflicting.
extern uint16_t update[NSLOTS];
