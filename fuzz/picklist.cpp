// Bulletins of any content in either format, listed as PICK lists them:
// every set of the list, read again from where it begins, is the set listed,
// and the sets of the first window are, byte for byte, what RELOAD's read
// of the bulletin gives them (RELOAD's entries that gave no field are no
// sets of the list).
#include "engine/picklist.h"
#include "engine/updrun.h"
#include "fuzz_common.h"
#include "readers/formats.h"
#include "readers/scratch.h"
#include "store/fieldbits.h"

namespace {

picklist pl;
scratch listed, again, reload;

// The window's last entry can differ: a keyword bulletin without header
// lines cuts the id of a window's last entry at the window's end.
constexpr int COMPARED = NSLOTS - 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bformat* type = &FORMATS[size > 0 ? data[0] % NFORMATS : 0];
    if (size > 0) data++, size--;
    FuzzStream s(data, size);
    if (!s.f) return 0;
    const runsource src{s.f, type, nullptr};
    const int r = picklist_read(pl, src, NSLOTS, listed);
    if (r > 0) std::abort();
    if (r < 0) return 0;
    int rows[NSLOTS];
    for (size_t at = 0; at < pl.nrows; at += NSLOTS) {
        int n = 0;
        for (size_t k = at; k < pl.nrows && n < NSLOTS; k++) rows[n++] = static_cast<int>(k);
        std::memset(&again, 0x5a, sizeof again);
        if (pick_reread(pl, rows, n, src, again) != PICK_OK) std::abort();
        fuzz_check_tables(again);
        if (at > 0) continue;
        std::rewind(s.f);
        std::memset(&reload, 0x5a, sizeof reload);
        // Every entry starts as entry 0's placeholder, as each set read again does.
        clrzn(reload.tznsn, reload.tznkep, 0, NSLOTS - 1);
        for (int k = 1; k < NSLOTS; k++) reload.tznsn[k] = reload.tznsn[0];
        reload.igflag = 1;
        if (reloadread(src, reload) < 0) std::abort();
        // Row j is the j-th entry that gave a field.
        int j = 0;
        for (int k = 0; k < COMPARED; k++) {
            const uint16_t mask = reload.dataflg[k];
            if (mask == 0) continue;
            if (j >= n || again.dataflg[j] != mask) std::abort();
            uint8_t a[KEP_RECSIZE], b[KEP_RECSIZE], na[SN_RECSIZE], nb[SN_RECSIZE];
            encode_kepfile(again.tznkep[j], a);
            encode_kepfile(reload.tznkep[k], b);
            encode_sat_name(again.tznsn[j], na);
            encode_sat_name(reload.tznsn[k], nb);
            if (std::memcmp(a, b, sizeof a) != 0 || std::memcmp(na, nb, sizeof na) != 0) std::abort();
            j++;
        }
    }
    return 0;
}
