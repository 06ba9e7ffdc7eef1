/*
 * Turns the working set into the whole content of both files and passes the due ones to zn_save in
 * the order asked for. zn_due makes the report whose due flags zn_writeback obeys and whose err
 * fields it fills.
 */
#include "store/znwrite.h"

#include <cstdint>

#include "store/ifile.h"
#include "store/tables.h"
#include "store/znfiles.h"
#include "store/znsave.h"
#include "store/zntail.h"

namespace {
uint8_t names_block[SN_FILESIZE];
uint8_t keps_block[KEP_FILESIZE];
}  // namespace

znreport zn_due(bool named_only) {
    znreport r = {};
    r.due[ZN_SF] = sf.chflag && (!named_only || sf.name[0]);
    r.due[ZN_KF] = kf.chflag && (!named_only || kf.name[0]);
    return r;
}

int zn_writeback(znreport& r, bool kep_first) {
    close_chan(sf);
    close_chan(kf);
    r.err[ZN_SF] = r.err[ZN_KF] = 0;
    znsf_bytes(znsn, names_block);
    znkf_bytes(znkep, keps_block);
    // Each file keeps what followed its records.
    size_t names_len, keps_len;
    const uint8_t* names_data = tail_content(sf, names_block, SN_FILESIZE, &names_len);
    const uint8_t* keps_data = tail_content(kf, keps_block, KEP_FILESIZE, &keps_len);
    const znpart all[2] = {{sf.name, names_data, names_len, &sf.seen, 0}, {kf.name, keps_data, keps_len, &kf.seen, 0}};
    znpart parts[2];
    int which[2];
    int n = 0;
    const int order[2] = {kep_first ? ZN_KF : ZN_SF, kep_first ? ZN_SF : ZN_KF};
    for (int k : order) {
        if (!r.due[k]) continue;
        // Remembers which file each part is: with only the Kep file due, parts[0] is that file and
        // which[0] is ZN_KF.
        which[n] = k;
        parts[n++] = all[k];
    }
    if (n == 0) return 0;
    int result = zn_save(parts, n);
    for (int i = 0; i < n; i++) {
        r.err[which[i]] = parts[i].err;
        // Goes by the part's own err, so one held back with ZN_HELD keeps its flag.
        if (parts[i].err == 0) (which[i] == ZN_SF ? sf : kf).chflag = 0;
    }
    return result;
}
