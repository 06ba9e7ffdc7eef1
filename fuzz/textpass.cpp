// TEXT/AMSAT bulletins of any content read in one pass (filed by window when
// they jump back) against rd_list's windows read one by one from the start:
// the same windows, byte for byte, with the same masks, and the same lines
// passed over by the end of each window.
#include <vector>

#include "fuzz_common.h"
#include "readers/bnotes.h"
#include "readers/rd_list.h"
#include "readers/scratch.h"
#include "readers/textfiled.h"
#include "readers/textpass.h"
#include "support/scratch_window.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

using Window = ScratchWindow;

void take(std::vector<Window>& wins, std::vector<bnotes>& notes) {
    wins.emplace_back();
    take_scratch(rs, wins.back());
    notes.push_back(rs.notes);
}

void fresh_read() {
    fresh_scratch(rs);
    rs.notes = bnotes{};
}

bool same(const bnotes& a, const bnotes& b) { return a.skipped == b.skipped && a.firstskip == b.firstskip; }

textpass pass;

// Whether a "#" number puts an entry beyond window 9: the window loop would
// read the input hundreds of times, and the far windows teach nothing new.
bool reaches_far(const uint8_t* data, size_t size) {
    for (size_t k = 0; k < size; k++) {
        if (data[k] != '#') continue;
        size_t d = k + 1;
        while (d < size && (data[d] == ' ' || data[d] == '\t' || data[d] == '+' || data[d] == '-')) d++;
        long v = 0;
        for (; d < size && data[d] >= '0' && data[d] <= '9' && v < 1000; d++) v = v * 10 + (data[d] - '0');
        if (v >= 1000) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (reaches_far(data, size)) return 0;
    rs.igflag = size > 0 && (data[0] & 1);
    rs.elflag = size > 0 && (data[0] & 2);
    FuzzStream s(data, size);
    if (!s.f) return 0;
    std::vector<Window> want, got;
    std::vector<bnotes> want_notes, got_notes;
    fresh_read();
    for (int more = 1, off = 0; more; off += NSLOTS) {
        std::rewind(s.f);
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        more = rd_list(s.f, rs, off);
        take(want, want_notes);
    }
    fresh_read();
    std::rewind(s.f);
    textpass_start(pass, s.f, rs.igflag, rs.elflag);
    int r = TEXTPASS_MORE;
    while (r == TEXTPASS_MORE) {
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        r = textpass_next(pass, rs);
        if (r != TEXTPASS_BACK) take(got, got_notes);
    }
    if (r == TEXTPASS_BACK) {
        got.clear();
        got_notes.clear();
        fresh_read();
        std::rewind(s.f);
        textfiled lf;
        if (textfiled_read(lf, s.f, rs.igflag, rs.elflag) != 0) std::abort();
        for (size_t w = 0; w < lf.nwins; w++) {
            clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
            textfiled_window(lf, static_cast<int>(w), rs);
            take(got, got_notes);
        }
    }
    if (got.size() != want.size()) std::abort();
    if (!want.empty() && std::memcmp(want.data(), got.data(), want.size() * sizeof(Window)) != 0) std::abort();
    for (size_t w = 0; w < want.size(); w++) {
        if (!same(want_notes[w], got_notes[w])) std::abort();
    }
    fuzz_check_tables(rs);
    std::memset(rs.dataflg, 0, sizeof rs.dataflg);
    rs.igflag = 0;
    rs.elflag = 0;
    return 0;
}
