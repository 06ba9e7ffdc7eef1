#pragma once

// A cell's text attribute, one byte as on the PC console: the foreground
// colour in the low three bits, high intensity above them, the background
// colour in the next three bits and blinking in the top bit.
enum : int {
    ATTR_FG = 0x07,
    ATTR_HIGH = 0x08,
    ATTR_BG = 0x70,
    ATTR_BLINK = 0x80,
    ATTR_BG_SHIFT = 4,
};

// The attributes the screens draw in; the first three are also the slots'
// colour marks (update).
enum : int {
    ATTR_NORMAL = 7,                              // grey on black
    ATTR_BRIGHT = ATTR_NORMAL | ATTR_HIGH,        // 15: a slot paired once, status texts
    ATTR_CONFLICT = ATTR_BRIGHT | ATTR_BLINK,     // 143: a slot whose pairings disagreed
    ATTR_INVERSE = ATTR_NORMAL << ATTR_BG_SHIFT,  // 112, black on grey: the menu highlight
};

static_assert(ATTR_BRIGHT == 15 && ATTR_CONFLICT == 143 && ATTR_INVERSE == 112);
