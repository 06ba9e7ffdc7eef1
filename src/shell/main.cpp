/*
 * Handles the command line, refuses to run unless standard input and output are both terminals,
 * then hands control to the menu loop, which does not return.
 */
#include <unistd.h>

#include <cstdio>

#include "platform/terminal.h"
#include "shell/cmdline.h"
#include "shell/mainloop.h"
#include "shell/pexit.h"

int main(int argc, char** argv) {
    cmdline(argc, argv);
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("orbmend: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    if (!terminal_start([] { pexit(0); })) {
        std::fputs("orbmend: cannot start the terminal\n", stderr);
        return 1;
    }
    mainloop();
}
