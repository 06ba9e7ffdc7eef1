#pragma once
#include <cstdint>

#include "store/records.h"

// The working set: what the tracking program's files hold or will hold.
extern sat_name znsn[NSLOTS];
extern kepfile znkep[NSLOTS];
// Colour marks of the working-set slots (platform/attrs.h): ATTR_NORMAL,
// ATTR_BRIGHT when updated, ATTR_CONFLICT when conflicting.
extern uint16_t update[NSLOTS];
