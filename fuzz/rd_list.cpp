// Keyword bulletins and listings of any content, with and without igflag.
#include "readers/rd_list.h"

// The state of the bulletin reads of these tests.
static scratch rs;

#include "fuzz_common.h"
#include "readers/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rs.igflag = size > 0 && (data[0] & 1);
    rs.elflag = size > 0 && (data[0] & 2);
    int off = fuzz_offset(data, size);
    FuzzStream s(data, size);
    if (!s.f) return 0;
    clrzn(rs.tznsn, rs.tznkep, 0, 99);
    int r = rd_list(s.f, rs, off);
    if (r != 0 && r != 1) std::abort();
    fuzz_check_tables(rs);
    std::memset(rs.dataflg, 0, sizeof rs.dataflg);
    rs.igflag = 0;
    rs.elflag = 0;
    return 0;
}
