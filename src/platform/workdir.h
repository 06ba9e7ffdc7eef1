#pragma once
#include <cstddef>

// The working directory, where the files named without a directory are.
// Writes it into out (size `size`), terminated, and returns 0; or returns
// the reason it cannot be told (an errno value), with out empty.
int workdir(char* out, size_t size);
