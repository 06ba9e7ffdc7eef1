#pragma once

// Hides the cursor and runs the main menu until the user chooses 0 (or once,
// with -x); ends through pexit.
[[noreturn]] void mainloop();
