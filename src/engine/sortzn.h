#pragma once
#include "store/records.h"

// The sort fields of the SORT menu.
enum : int { SORT_NAME = 1, SORT_ID = 2 };

// Sorts slots smin..smax (either order, clamped to 0..99) of sn/kep by name
// (SORT_NAME) or by sid (SORT_ID), descending when rflag is set. Whole slots
// move: each name takes its own Kep record along, and slots of equal keys
// keep their order (reversed with the rest when rflag is set). The names of
// the range lose their trailing white space first. Returns the number of
// slots in the range.
// sortzn: sort the Zenora slots; smin, smax: the range's ends; rflag: the reverse flag.
int sortzn(sat_name* sn, kepfile* kep, int smin, int smax, int field, int rflag);

// Sets the colour marks update[] of slots smin..smax (as above) of a table
// that sortzn has sorted (its names stripped): ATTR_BRIGHT for a slot that the merge would pair (its name is not empty,
// does not begin with "." and is not the placeholder of its own slot number),
// ATTR_CONFLICT when its name (case ignored) or its catalogue number is shared
// with another slot of the range, ATTR_NORMAL for the others. Returns the
// number of slots marked ATTR_BRIGHT or ATTR_CONFLICT.
// markzn: mark the Zenora slots.
int markzn(const sat_name* sn, int smin, int smax);
