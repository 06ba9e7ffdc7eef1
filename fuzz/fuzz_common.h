#pragma once
// Shared by the fuzz targets: a read-only stream over the input bytes, and
// the checks that every reader must leave the scratch tables sound.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "readers/scratch.h"
#include "store/records.h"
#include "store/slots.h"

struct FuzzStream {
    std::vector<char> bytes;
    FILE* f = nullptr;
    FuzzStream(const uint8_t* data, size_t size) : bytes(data, data + size) {
        // One byte more, so that an empty input still has a buffer.
        bytes.push_back('\0');
        f = fmemopen(bytes.data(), size, "r");
    }
    ~FuzzStream() {
        if (f) std::fclose(f);
    }
    FuzzStream(const FuzzStream&) = delete;
    FuzzStream& operator=(const FuzzStream&) = delete;
};

// The window offset a caller might pass, from the first input bytes.
inline int fuzz_offset(const uint8_t*& data, size_t& size) {
    if (size < 2) return 0;
    int off = (data[0] & 0x7F) * 100 + (data[1] & 0x80 ? data[1] & 0x7F : 0);
    data += 2;
    size -= 2;
    return off;
}

inline void fuzz_check_tables(const scratch& s) {
    for (int k = 0; k < NSLOTS; k++) {
        if (strnlen(s.tznsn[k].name, sizeof s.tznsn[k].name) >= sizeof s.tznsn[k].name) std::abort();
        if (strnlen(s.tznsn[k].sid, sizeof s.tznsn[k].sid) >= sizeof s.tznsn[k].sid) std::abort();
        if (strnlen(s.tznkep[k].mode, sizeof s.tznkep[k].mode) >= sizeof s.tznkep[k].mode) std::abort();
        if (strnlen(s.tznkep[k].freq, sizeof s.tznkep[k].freq) >= sizeof s.tznkep[k].freq) std::abort();
    }
}
