// NASA bulletins of any content read in one pass against rd_nasa's windows
// read one by one from the start: the same results, windows byte for byte,
// masks, notes and error lines.
#include <vector>

#include "fuzz_common.h"
#include "readers/bnotes.h"
#include "readers/nasapass.h"
#include "readers/rd_nasa.h"
#include "readers/scratch.h"
#include "support/scratch_window.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

struct Window : ScratchWindow {
    int result;
    int errline;
};

void take(std::vector<Window>& wins, int result) {
    wins.emplace_back();
    Window& w = wins.back();
    take_scratch(rs, w);
    w.result = result;
    w.errline = result < 0 ? rs.errline : 0;
}

void fresh_start() {
    fresh_scratch(rs);
    rs.notes = bnotes{};
    rs.errline = 0;
}

bool same(const bnotes& a, const bnotes& b) {
    return a.badsums == b.badsums && a.firstbad == b.firstbad && a.skipped == b.skipped && a.firstskip == b.firstskip;
}

nasapass pass;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStream s(data, size);
    if (!s.f) return 0;
    std::vector<Window> want, got;
    fresh_start();
    for (int r = 1, off = 0; r == 1; off += NSLOTS) {
        std::rewind(s.f);
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        r = rd_nasa(s.f, rs, off);
        take(want, r);
    }
    bnotes want_notes = rs.notes;
    fresh_start();
    std::rewind(s.f);
    nasapass_start(pass, s.f);
    for (int r = 1; r == 1;) {
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        r = nasapass_next(pass, rs);
        for (int k = 0; k < NSLOTS; k++) nasapass_finish(pass, k, rs.tznkep);
        take(got, r);
    }
    if (got.size() != want.size() || !same(rs.notes, want_notes)) std::abort();
    if (std::memcmp(want.data(), got.data(), want.size() * sizeof(Window)) != 0) std::abort();
    fuzz_check_tables(rs);
    std::memset(rs.dataflg, 0, sizeof rs.dataflg);
    return 0;
}
