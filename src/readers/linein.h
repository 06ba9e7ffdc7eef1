#pragma once
#include <cstddef>
#include <cstdio>

// Bulletin lines read as fgets reads them into an 81-byte buffer (at most 80
// characters, the line feed kept when it fits; a longer line comes in
// pieces), but from a block of the file at a time: a bulletin of a million
// sets is read line by line in one pass, and fgets' cost per call would be
// most of the reading.
constexpr size_t LINEIN_BLOCK = 64 * 1024;
constexpr size_t LINEIN_MAX = 80;

struct linein {
    FILE* chan;
    long long base;  // where the block begins in the stream; -1 when the stream cannot tell
    size_t at;       // the next unread byte of the block
    size_t end;      // the end of what the block holds
    bool done;       // the stream gave no more bytes
    char block[LINEIN_BLOCK];
};

// Starts reading at the stream's current position.
void linein_start(linein& in, FILE* chan);

// The next line into `line` (LINEIN_MAX + 1 bytes), terminated. Returns the
// number of bytes read into it, 0 at the end of the file.
size_t linein_next(linein& in, char* line);

// Where the next line begins in the stream (as ftell would tell before
// fgets), so that it can be read again later; -1 when the stream cannot tell.
long long linein_tell(const linein& in);

// Hands the bytes read ahead back to the stream, so that it stands right
// after the last line read, as after fgets.
void linein_stop(linein& in);
