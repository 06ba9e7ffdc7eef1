#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// The tail of a file: the bytes after the part the program reads and
// rewrites. They are not this program's to cut: the load keeps them, and the
// save writes them back after the new bytes.

// The most a tail may hold; a longer one is refused (EFBIG), so that the
// save can still hold the old file whole in memory.
constexpr size_t TAIL_MAX = 256 * 1024;

// Reads what is left of `chan` into `tail`. Returns 0, EFBIG when there is
// more than TAIL_MAX, or the errno value of a read error.
int tail_read(FILE* chan, std::vector<uint8_t>& tail);
