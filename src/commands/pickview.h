#pragma once
#include <cstddef>

#include "engine/picklist.h"
#include "platform/console.h"
#include "platform/keys.h"

// The pick list as the pick screen shows it: rows 1 to 24, the title, the
// filter on row 2, the column heads, a page of the list, the picks so far, a
// note about the last key and the key line. A terminal taller than the
// model's 25 rows takes more of the list, the last three lines going to its
// bottom rows.

// The rows of the list a page holds on a terminal of 24 or 25 rows.
constexpr int PICK_PAGE = 18;

struct pickview {
    picklist& pl;
    int lo;      // the range's first slot
    size_t top;  // the shown row drawn first, an index into pl.shown
    size_t at;   // the highlighted one
    char note[SCR_COLS + 1];
    int page = PICK_PAGE;  // the rows of the list the terminal shows
};

// Fits the page to the terminal's rows, keeping the highlight on it.
void pickview_fit(pickview& v);

// Draws the whole screen; the cursor is left where the filter's next
// character goes.
void pickview_draw(const pickview& v);

// Moves the highlight for Up, Down, PgUp, PgDn, Home or End, keeping it on
// the page; false for any other key, which it leaves alone.
bool pickview_move(pickview& v, Key k);

// Sets the filter; the highlight stays on its set if the set still shows,
// else goes to the first.
void pickview_filter(pickview& v, const char* text);
