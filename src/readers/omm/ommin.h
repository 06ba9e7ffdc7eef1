#pragma once
#include <cstddef>
#include <cstdio>

// A bulletin read a block at a time, for the OMM readers: the CSV and KVN
// readers take it a byte at a time, the JSON and XML readers hand its
// blocks to their libraries. Memory does not grow with the bulletin.
constexpr size_t OMMIN_BLOCK = 64 * 1024;

struct ommin {
    FILE* chan;
    long long base;  // where the block begins in the stream; -1 when the stream cannot tell
    size_t at;       // the next unread byte of the block
    size_t end;      // the end of what the block holds
    bool done;       // the stream gave no more bytes
    bool failed;     // ... because it could not be read
    char block[OMMIN_BLOCK];
};

// Starts reading at the stream's current position.
void ommin_start(ommin& in, FILE* chan);

// Reads the next block after the one read; false at the end of the stream
// (or when it fails: see `failed`).
bool ommin_fill(ommin& in);

// Where the next unread byte stands in the stream; -1 when the stream cannot tell.
long long ommin_tell(const ommin& in);

// The next byte, or -1 at the end of the stream.
inline int ommin_get(ommin& in) {
    if (in.at == in.end && !ommin_fill(in)) return -1;
    return static_cast<unsigned char>(in.block[in.at++]);
}

// The next byte without taking it, or -1 at the end.
inline int ommin_peek(ommin& in) {
    if (in.at == in.end && !ommin_fill(in)) return -1;
    return static_cast<unsigned char>(in.block[in.at]);
}
