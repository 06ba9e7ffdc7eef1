/*
 * Wraps calloc and free with a countdown that zalloc checks before each allocation; negative means
 * no limit.
 */
#include "platform/heap.h"

#include <cstdlib>

namespace {
int allowed = -1;
}

void* zalloc(size_t size) {
    if (allowed == 0) return nullptr;
    if (allowed > 0) allowed--;
    return std::calloc(1, size);
}

void zfree(void* block) { std::free(block); }

void heap_fail_after(int n) { allowed = n; }
