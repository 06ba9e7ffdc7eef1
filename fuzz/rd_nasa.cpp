// NASA bulletins of any content, read at any window offset.
#include "readers/rd_nasa.h"

// The state of the bulletin reads of these tests.
static scratch rs;

#include "fuzz_common.h"
#include "readers/bnotes.h"
#include "readers/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int off = fuzz_offset(data, size);
    FuzzStream s(data, size);
    if (!s.f) return 0;
    clrzn(rs.tznsn, rs.tznkep, 0, 99);
    rs.notes = bnotes{};
    int r = rd_nasa(s.f, rs, off);
    if (r < NASA_NO_CATNO || r > 1) std::abort();
    // An error only when no set was read; counts within the lines there are.
    if (r < 0 && (rs.dataflg[0] != 0 || rs.errline < 1)) std::abort();
    const bnotes& n = rs.notes;
    if (n.badsums < 0 || n.skipped < 0 || (n.badsums > 0) != (n.firstbad > 0) || (n.skipped > 0) != (n.firstskip > 0))
        std::abort();
    if (static_cast<size_t>(n.skipped) > size || static_cast<size_t>(n.firstskip) > size + 1) std::abort();
    fuzz_check_tables(rs);
    std::memset(rs.dataflg, 0, sizeof rs.dataflg);
    return 0;
}
