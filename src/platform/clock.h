#pragma once
#include <cstdint>

// Seconds since 1970-01-01 00:00 UTC. Tests may fix "now" with clock_set_fixed.
int64_t clock_now();
void clock_set_fixed(int64_t seconds);
void clock_use_system();
