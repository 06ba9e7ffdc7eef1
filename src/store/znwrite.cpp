#include "store/znwrite.h"

#include <cstdint>
#include <vector>

#include "save/rescue.h"
#include "save/save.h"
#include "store/ifile.h"
#include "store/tables.h"
#include "store/znfiles.h"

namespace {

uint8_t names_block[SN_FILESIZE];
uint8_t keps_block[KEP_FILESIZE];

// The whole content a save of f writes: the `len` bytes of its records,
// then the tail the load found, while the descriptor still names the file
// it was read from. A descriptor that names another file now, or none seen
// yet, has no tail.
std::vector<uint8_t> content_of(const ifile& f, const uint8_t* records, size_t len) {
    std::vector<uint8_t> content(records, records + len);
    if (f.seen.state == SEEN_PRESENT) content.insert(content.end(), f.tail.begin(), f.tail.end());
    return content;
}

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
    r.err[ZN_SF] = r.err[ZN_KF] = r.backup_err = 0;
    znsf_bytes(znsn, names_block);
    znkf_bytes(znkep, keps_block);
    // Each file keeps what followed its records.
    const std::vector<uint8_t> names = content_of(sf, names_block, SN_FILESIZE);
    const std::vector<uint8_t> keps = content_of(kf, keps_block, KEP_FILESIZE);
    const save_part all[2] = {{sf.name, names.data(), names.size(), &sf.seen, 0},
                              {kf.name, keps.data(), keps.size(), &kf.seen, 0}};
    save_part parts[2];
    int which[2];
    int n = 0;
    const int order[2] = {kep_first ? ZN_KF : ZN_SF, kep_first ? ZN_SF : ZN_KF};
    for (int k : order) {
        if (!r.due[k]) continue;
        which[n] = k;
        parts[n++] = all[k];
    }
    if (n == 0) return 0;
    int result = save_files(parts, n, &r.backup_err);
    for (int i = 0; i < n; i++) {
        r.err[which[i]] = parts[i].err;
        if (parts[i].err == 0) (which[i] == ZN_SF ? sf : kf).chflag = 0;
    }
    return result;
}

int zn_rescue(std::string& names_path, std::string& keps_path) {
    znsf_bytes(znsn, names_block);
    znkf_bytes(znkep, keps_block);
    rescue_part names = {sf.name, rescue_base(sf.name, "stnmfile"), names_block, SN_FILESIZE, {}};
    rescue_part keps = {kf.name, rescue_base(kf.name, "kepfile"), keps_block, KEP_FILESIZE, {}};
    if (keps.base == names.base) keps.base += ".kep";
    int err = rescue_pair(names, keps);
    names_path = names.path;
    keps_path = keps.path;
    return err;
}
