#pragma once
#include "store/records.h"

// The element viewer: one slot of st..end (clamped to 0..99) a screen, moved
// through with the cursor keys; Enter, Esc or 0 clears the screen and leaves;
// F1 and '?' show its help.
// A null kbase shows only each slot's number and name. A null snbase, or a
// range with no slot in 0..99 (such as 150), has nothing to show: it returns
// at once without drawing. Always returns 0.
int viewzn(const sat_name* snbase, const kepfile* kbase, int st, int end);
