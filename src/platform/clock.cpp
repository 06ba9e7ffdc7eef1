/*
 * Gives the current time from the system clock, or a fixed value while one is set.
 */
#include "platform/clock.h"

#include <ctime>

namespace {
bool fixed = false;
int64_t fixed_now = 0;
}  // namespace

int64_t clock_now() { return fixed ? fixed_now : static_cast<int64_t>(std::time(nullptr)); }

void clock_set_fixed(int64_t seconds) {
    fixed = true;
    fixed_now = seconds;
}

void clock_use_system() { fixed = false; }
