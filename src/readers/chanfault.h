#pragma once
#include <cstdio>

// A read of the bulletin that fails ends a reader's lines as the end of the
// file does, and a seek that fails leaves the stream where it stood: either
// would read the bulletin shifted or cut, so every run checks both and
// stops with the reason (an errno value) in *why.

// The stream at `offset` from its start. Unlike rewind it keeps a read
// error already met, so that the run still sees it.
bool chan_seek(FILE* chan, long long offset, int* why);

// Whether a read of the stream has failed.
bool chan_failed(FILE* chan, int* why);
