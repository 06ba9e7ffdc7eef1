#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct ifile;

// The bytes after the 100th record of a file of the pair. Zenora reads only
// the records, but a longer file is not this program's to cut: the load keeps
// what follows them, and the save writes it back after the new records.

// The most a file may hold after its records; a longer one is refused
// (EFBIG), so that the save can still hold the old file whole in memory.
constexpr size_t TAIL_MAX = 256 * 1024;

// Reads what is left of `chan` into `tail`. Returns 0, EFBIG when there is
// more than TAIL_MAX, or the errno value of a read error.
int tail_read(FILE* chan, std::vector<uint8_t>& tail);

// What the load found after the records of f's file (empty: nothing, or no file).
void tail_take(const ifile& f, std::vector<uint8_t>& tail);

// The whole content a save of f writes: the `len` bytes of its records, then
// the tail the load found, while the descriptor still names the file it was
// read from (f.seen). Returns the content, *total its length; valid until the
// next call for f.
const uint8_t* tail_content(const ifile& f, const uint8_t* records, size_t len, size_t* total);
