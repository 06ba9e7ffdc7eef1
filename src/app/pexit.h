#pragma once

// Ends the program: closes every stream, writes the satellite name file and
// then the Kep file if their change flags are set, restores the screen and
// exits. A file that could not be written is reported on standard error
// after the screen is restored, and the status becomes 2.
[[noreturn]] void pexit(int code);
