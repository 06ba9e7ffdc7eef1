// Keyword bulletins and listings of any content, with and without igflag.
#include "readers/rd_list.h"

#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    igflag = size > 0 && (data[0] & 1);
    int off = fuzz_offset(data, size);
    FuzzStream s(data, size);
    if (!s.f) return 0;
    clrzn(tznsn, tznkep, 0, 99);
    int r = rd_list(s.f, tznsn, tznkep, off);
    if (r != 0 && r != 1) std::abort();
    fuzz_check_tables();
    std::memset(dataflg, 0, sizeof dataflg);
    igflag = 0;
    return 0;
}
