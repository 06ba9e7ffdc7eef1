#pragma once
#include <cstddef>

#include "commands/session.h"

// The slots a range covers in words, "slots 0-99" or "slot 5" ("no slot"
// for a range wholly above 99), into `out`; returns how many.
int slots_text(char* out, size_t n, int a, int b);

// What a slot command did over a range, as undo names it: "CLEAR of slots 0-99".
void did_range(session& s, const char* label, int a, int b);
