#pragma once

// 1 while the main loop is to run again after a command; -x clears it.
extern int xflag;

// Hides the cursor and runs the main menu until the user chooses 0 (or once,
// with -x); ends through pexit.
[[noreturn]] void mainloop();
