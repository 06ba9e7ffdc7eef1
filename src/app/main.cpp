#include <unistd.h>

#include <cstdio>

#include "app/batch.h"
#include "app/cmdline.h"
#include "app/mainloop.h"
#include "app/pexit.h"
#include "platform/termcheck.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
    const batchrun run = cmdline(argc, argv);
    if (run.mode != BATCH_NONE) return runbatch(run);
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("orbmend: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    char why[128];
    if (!terminal_usable(why, sizeof why)) {
        std::fprintf(stderr, "orbmend: %s\n", why);
        return 1;
    }
    if (!terminal_start([] { pexit(0); })) {
        std::fputs("orbmend: cannot start the terminal\n", stderr);
        return 1;
    }
    mainloop();
}
