#pragma once

// Ends the program: closes every stream, writes the changed files of the pair
// back as one step, restores the screen and exits. Files that could not be
// written are reported on standard error after the screen is restored, the
// working set goes to a rescue pair, and the status becomes 2.
[[noreturn]] void pexit(int code);
