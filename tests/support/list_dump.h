#pragma once
// The dump listzn writes for slots st..end, caught as text; `count` receives
// its result when given.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/listzn.h"
#include "store/records.h"

inline std::string list_dump(const sat_name* sn, const kepfile* k, int st, int end, int* count = nullptr) {
    char* text = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&text, &len);
    int n = listzn(sn, k, st, end, f);
    std::fclose(f);
    std::string out(text, len);
    std::free(text);
    if (count) *count = n;
    return out;
}
