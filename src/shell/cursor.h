#pragma once

#include "platform/keys.h"

// How the cursor keys move a screen's highlight over its n items, 0 to n - 1,
// laid out `width` to a row. Up and Down move a row, and only to an item that
// is there; Left and Right move one item; Home and End go to the first and the
// last item; PgUp and PgDn move `page` items, stopping at the first and the
// last. No move wraps around, and none rings at an end.
struct cursorkeys {
    int width;      // items a row
    int page;       // items PgUp and PgDn move; 0: they are no cursor keys here
    bool sideways;  // whether Left and Right are cursor keys here
};

// The item the highlight goes to from `at` with key k (`at` itself when there
// is nowhere to go), or -1 when k is no cursor key here.
int cursor_to(const cursorkeys& how, int n, int at, Key k);
