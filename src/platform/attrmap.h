#pragma once
#include <cstddef>

// How a cell's PC attribute is drawn on a terminal, worked out from what the
// terminal can show and without curses: the terminal backend turns the result
// into curses attributes, and the tests try it on any terminal.
//
// Grey on black (7, 15, 143) and black on grey (112) are the terminal's own
// colours, plain or reversed, so that light and dark themes both work; every
// other attribute takes the PC palette. Without colours a background shows as
// reverse video. Where the terminal cannot blink, blinking shows as reverse
// video (else underline), so a conflicting slot never looks like an updated
// one; where it cannot show bold or reverse video, they show as underline.

// What a terminal can show.
struct TermLook {
    bool colour;  // colours are used: the terminal has them and NO_COLOR is not set
    int pairs;    // its colour pairs, 64 or more when colour is set
    bool bold;
    bool blink;
    bool reverse;
    bool underline;
};

// The look before any terminal is known: every video attribute, no colours.
constexpr TermLook NO_TERMINAL_LOOK = {false, 0, true, true, true, true};

// The video attributes of a cell.
enum : unsigned {
    LOOK_BOLD = 0x1,
    LOOK_UNDERLINE = 0x2,
    LOOK_REVERSE = 0x4,
    LOOK_BLINK = 0x8,
};

struct CellLook {
    int pair;        // colour pair; 0 is the terminal's own colours
    unsigned video;  // LOOK_* bits
};

// The colour pair of PC foreground `fg` and background `bg` (0 to 7 each) on
// a terminal of `pairs` pairs (64 or more). Pair 0 holds the terminal's own
// colours; with only 64 pairs grey on black shares it.
int colour_pair(int fg, int bg, int pairs);

CellLook cell_look(int attr, const TermLook& term);

// Words for the video attributes `video` ("bright and blinking", "underlined",
// "normal"), written to `out` (size `outsize`).
void look_words(unsigned video, char* out, size_t outsize);
