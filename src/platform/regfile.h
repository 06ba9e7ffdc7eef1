#pragma once
#include <cstdio>

// Opens a stream on `name` as fopen does (modes "r", "w", "a", with "+", "b"
// and the text mode "t" of the PC, which is the same as none here), but only
// when `name` is a regular file: a directory, a device or a pipe gives no
// stream, as a missing file does. Opening never waits on a pipe.
FILE* fopen_regular(const char* name, const char* mode);
