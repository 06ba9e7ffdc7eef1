#pragma once
#include <cstddef>

// Zero-filled heap blocks for the directory listing's further chunks and the
// listing sort's partition stack. Tests can make allocations fail, to show
// what the listing and the sort do when memory runs out.
void* zalloc(size_t size);
void zfree(void* block);

// The next `n` allocations succeed and every one after them fails; a negative
// `n` (the start value) lets every allocation succeed.
void heap_fail_after(int n);
