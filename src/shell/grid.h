#pragma once
#include "store/records.h"

// The slot grid: 5 columns of 16 cells by 20 rows, slot i at column
// (i mod 5) * 16 + 1, row i / 5 + 1.

// Below the grid: the status word and pause on row 22, then a command's
// messages from row 23 and its summary on row 24, which every grid leaves free.
constexpr int STATUS_ROW = 22;
constexpr int GRID_MSG_ROW = 23;
constexpr int SUMMARY_ROW = 24;

// Writes the name of slot i (0..99) of sn in its cell, in the current colour.
void putslot(const sat_name* sn, int i);

// Draws all 100 names of sn: in ATTR_NORMAL when marked is 0, else each slot in
// the colour of its mark update[i].
void gridzn(const sat_name* sn, int marked);

// Redraws in ATTR_BRIGHT the names of the slots that a command's range a..b
// covers (see slot_range): the slots it has just acted on.
void putrange(const sat_name* sn, int a, int b);

// A command's status word at column 1, row 22, in high intensity; it stays
// until the pause covers it.
void statusword(const char* text);

// A command's summary at column 1 of row 24, in high intensity, within the row.
void summaryline(const char* text);

// The part of the summary that did not fit row 24 (what the bulletin reader
// passed over), on row 23 the same way.
void noteline(const char* text);
