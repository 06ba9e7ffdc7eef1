/*
 * Keeps one process-wide hook, which step_done calls before it returns.
 */
#include "save/steps.h"

namespace {
step_hook the_hook = nullptr;
}  // namespace

void set_step_hook(step_hook hook) { the_hook = hook; }

void step_done(int step, int index, int fd) {
    if (the_hook) the_hook(step, index, fd);
}
