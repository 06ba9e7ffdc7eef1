#pragma once
#include <cstdio>

#include "readers/formats.h"

// The format menu (dtmenu, shell/menu.h) and its help screen are made from
// the format table: an item and a help line for each format, in its order.

// Shows the format menu for the bulletin open on chan, the highlight on the
// format that its lines show (format_guess). Returns the format chosen, or
// null for 0.
const bformat* askformat(FILE* chan);
