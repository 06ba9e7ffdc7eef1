#pragma once
#include <cstdio>

// The reason a name that exists is not opened: it is a pipe, a device or a
// socket (a directory gives EISDIR). Negative, so it never meets an errno value.
constexpr int REG_NOT_REGULAR = -1;

// Opens a stream on `name` as fopen does (modes "r", "w", "a", with "+", "b"
// and the text mode "t" of the PC, which is the same as none here), but only
// when `name` is a regular file: a directory, a device or a pipe gives no
// stream, as a missing file does, and is never opened at all, so opening
// never waits on a pipe and never wakes a device. On failure *err (when
// given) holds the errno value, EISDIR or REG_NOT_REGULAR.
FILE* fopen_regular(const char* name, const char* mode, int* err = nullptr);
