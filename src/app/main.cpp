#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/cmdline.h"
#include "app/mainloop.h"
#include "app/pexit.h"
#include "commands/session.h"
#include "platform/termcheck.h"
#include "platform/terminal.h"
#include "shell/settle.h"

int main(int argc, char** argv) {
    const batchrun run = cmdline(argc, argv);
    // Whatever a killed save left of the pair is settled before it is read.
    if (run.mode != BATCH_NONE) {
        bool unsettled = false;
        for (const std::string& line : settle_pair(&unsettled)) std::fprintf(stderr, "orbmend: %s\n", line.c_str());
        // A pair a save was cut short in is mixed until that save is settled.
        if (unsettled) return 1;
        return runbatch(run);
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("orbmend: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    char why[128];
    if (!terminal_usable(why, sizeof why)) {
        std::fprintf(stderr, "orbmend: %s\n", why);
        return 1;
    }
    const std::vector<std::string> settled = settle_pair();
    if (!terminal_start([] { pexit(0, true); })) {
        for (const std::string& line : settled) std::fprintf(stderr, "orbmend: %s\n", line.c_str());
        std::fputs("orbmend: cannot start the terminal\n", stderr);
        return 1;
    }
    session s{};
    s.told = settled_notice(settled);
    mainloop(s);
}
