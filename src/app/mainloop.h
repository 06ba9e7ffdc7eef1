#pragma once

struct session;

// 1 while the main loop is to run again after a command; -x clears it.
extern int xflag;

// Hides the cursor and runs the main menu until the user chooses 0 (or once,
// with -x), handing each command the session `s`; ends through pexit. The
// first menu shows the message `s` holds.
[[noreturn]] void mainloop(session& s);
