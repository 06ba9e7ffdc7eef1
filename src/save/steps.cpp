#include "save/steps.h"

namespace {
zn_step_hook the_hook = nullptr;
}  // namespace

void zn_set_step_hook(zn_step_hook hook) { the_hook = hook; }

void zn_step_done(int step, int index, int fd) {
    if (the_hook) the_hook(step, index, fd);
}
