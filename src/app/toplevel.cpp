#include "app/toplevel.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/cmdline.h"
#include "app/mainloop.h"
#include "app/pexit.h"
#include "commands/session.h"
#include "platform/errwrite.h"
#include "platform/process.h"
#include "platform/stopsignals.h"
#include "platform/termcheck.h"
#include "platform/terminal.h"
#include "shell/settle.h"
#include "store/znwrite.h"

namespace {

constexpr int NOMEM_STATUS = 1;

// Where the run stands, for what running out of memory may still do.
enum stage : int { STAGE_BATCH, STAGE_SCREEN };
volatile int stage_now = STAGE_BATCH;

// The screens' working set into a rescue pair, which takes memory too: when
// none is left even for that, the message says so.
void rescue_working_set() {
    try {
        std::string names, keps;
        if (zn_rescue(names, keps) == 0) {
            std::fprintf(stderr, "orbmend: out of memory: the working set is kept in %s and %s\n", names.c_str(),
                         keps.c_str());
            return;
        }
    } catch (const std::bad_alloc&) {
    }
    errwrite("orbmend: out of memory: no rescue files could be written\n");
}

// A batch run's message: its save has begun once the stop signals are held,
// and a save cut short is settled by the next start, as after a kill.
const char* batch_nomem() {
    return stopsignals_holding() ? "orbmend: out of memory during the save: the next start settles it\n"
                                 : "orbmend: out of memory: nothing written\n";
}

[[noreturn]] void out_of_memory() {
    terminal_stop();
    if (stage_now == STAGE_SCREEN) {
        rescue_working_set();
    } else {
        errwrite(batch_nomem());
    }
    proc_exit(NOMEM_STATUS);
}

std::terminate_handler first_handler = nullptr;

// A throw that finds no memory even for its exception ends here, with no
// exception: that too is memory run out. Any other end keeps its own course.
[[noreturn]] void on_terminate() {
    if (!std::current_exception()) {
        terminal_stop();
        errwrite(stage_now == STAGE_SCREEN ? "orbmend: out of memory: the changes in memory are lost\n"
                                           : batch_nomem());
        _exit(NOMEM_STATUS);
    }
    if (first_handler) first_handler();
    std::abort();
}

int run(int argc, char** argv) {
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
    stage_now = STAGE_SCREEN;
    session s{};
    s.told = settled_notice(settled);
    mainloop(s);
}

}  // namespace

int orbmend_main(int argc, char** argv) {
    first_handler = std::set_terminate(on_terminate);
    stage_now = STAGE_BATCH;
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        out_of_memory();
    }
}
