#pragma once
#include "store/znwrite.h"

// Ends the program: closes every stream, writes the changed files of the pair
// back as one step, restores the screen and exits. Files that could not be
// written are reported on standard error after the screen is restored, the
// working set goes to a rescue pair, and the status becomes 2. With
// tell_saved (the end of a run on the screen), what was saved, or that
// nothing needed saving, is told on standard output. `after`, when given, is
// told how the save went once all that is done, and gives the status to exit
// with.
[[noreturn]] void pexit(int code, bool tell_saved = false, int (*after)(const znreport& r, int status) = nullptr);
