#pragma once
#include <cstddef>
#include <cstdio>

#include "readers/formatops.h"

// The bulletin formats that Orbmend reads: one row each, in the order of the
// format menu. A new format is one more set of operations (formatops.h) and
// one more row.
struct bformat {
    const char* name;   // as --format names it
    const char* label;  // its item in the format menu
    const char* key;    // the item as the menu's help names it, where the label is too long
    const char* help;   // what the menu's help says of it
    const formatops* ops;
};

// The most formats the format menu and its help screen have room for.
constexpr size_t FORMATS_MAX = 7;

extern const bformat FORMATS[];
extern const size_t NFORMATS;

// The format of that --format name; null for none.
const bformat* format_named(const char* name);

// The format whose recogniser scores the bulletin's lines, from the stream's
// current position, highest (the first row of equal scores); the stream is
// rewound afterwards.
const bformat* format_guess(FILE* chan);

// The message of a format's own negative error err for the bulletin shown as
// `name`, in out, from the format that words it; false when none does.
bool format_fault(int err, const scratch& s, const char* name, char* out, size_t size);
