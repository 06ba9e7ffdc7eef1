#pragma once

// The real terminal behind the console model (ncurses). terminal_start takes
// over the terminal and becomes the console backend; `quit` is called from
// the key reader, in normal code, once a signal that asks a program to end
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
// SIGPROF, SIGXCPU) has arrived or the terminal has gone, and is expected to
// end the program. The crash signals and SIGXFSZ restore the terminal and
// then end it as their default does; SIGPIPE is ignored.
// Ctrl-C, on any screen, calls `quit` as SIGINT does; Ctrl-Z and SIGTSTP
// suspend the program, and once it is continued the screen is drawn again.
bool terminal_start(void (*quit)());
// Restores the terminal (cursor shown, attributes reset, screen cleared).
// Does nothing when the terminal was not started.
void terminal_stop();
