#pragma once
#include <cstddef>

// Whether the terminal named by TERM can run the screen. Returns true, or
// false with the reason in `why` (size `whylen`): TERM not set, a type the
// terminal database does not know, or one that cannot move the cursor. The
// type's name shows its control bytes as '?'. Draws nothing.
bool terminal_usable(char* why, size_t whylen);
