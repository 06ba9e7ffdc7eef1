/*
 * Runs the hook first; std::exit follows only if the hook returns.
 */
#include "platform/process.h"

#include <cstdlib>

namespace {
ExitHook exit_hook = nullptr;
}

void proc_set_exit_hook(ExitHook hook) { exit_hook = hook; }

void proc_exit(int code) {
    if (exit_hook) exit_hook(code);
    std::exit(code);
}
