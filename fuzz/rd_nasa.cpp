// NASA bulletins of any content, read at any window offset.
#include "readers/rd_nasa.h"

#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int off = fuzz_offset(data, size);
    FuzzStream s(data, size);
    if (!s.f) return 0;
    clrzn(tznsn, tznkep, 0, 99);
    int r = rd_nasa(s.f, tznsn, tznkep, off);
    if (r < -3 || r > 1) std::abort();
    fuzz_check_tables();
    std::memset(dataflg, 0, sizeof dataflg);
    return 0;
}
