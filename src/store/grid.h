#pragma once
#include "store/records.h"

// The slot grid: 5 columns of 16 cells by 20 rows, slot i at column
// (i mod 5) * 16 + 1, row i / 5 + 1.

// Writes the name of slot i (0..99) of sn in its cell, in the current colour.
void putslot(const sat_name* sn, int i);

// Draws all 100 names of sn: in colour 7 when marked is 0, else each slot in
// the colour of its mark update[i].
void gridzn(const sat_name* sn, int marked);
