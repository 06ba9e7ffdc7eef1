#pragma once
// Shared by the OMM fuzz targets: a bulletin of any content read to its end
// in one form, and what every read must keep to: only whole element sets
// given, in order, each at an offset it can be read again from, the counts
// adding up, and the end the same however often it is asked for.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_common.h"
#include "readers/omm/ommpass.h"
#include "readers/omm/ommread.h"
#include "readers/omm/ommvalue.h"

inline bool fuzz_same(const ommrec& a, const ommrec& b) {
    return a.given == b.given && std::strcmp(a.name, b.name) == 0 && a.norad == b.norad && a.elset == b.elset &&
           a.rev == b.rev && a.epoch == b.epoch && a.inc == b.inc && a.raan == b.raan && a.ecc == b.ecc &&
           a.ap == b.ap && a.ma == b.ma && a.mm == b.mm && a.ndot == b.ndot;
}

inline void fuzz_check_record(const ommrec& r) {
    if ((r.given & OMM_REQUIRED) != OMM_REQUIRED) std::abort();
    if (strnlen(r.name, sizeof r.name) >= sizeof r.name) std::abort();
    if (!(r.ecc >= 0 && r.ecc < 1) || !(r.inc >= 0 && r.inc <= 180) || !(r.mm > 0)) std::abort();
    for (double a : {r.raan, r.ap, r.ma}) {
        if (!(a >= 0 && a <= 360)) std::abort();
    }
    if (!(r.epoch >= 1.0 && r.epoch <= 36526.0)) std::abort();
    if ((r.given & OMM_NORAD) && (r.norad < 1 || r.norad > 999999999)) std::abort();
}

// The records read again from where they begin: the first few.
constexpr int FUZZ_REREADS = 4;

// The bulletin read again from its start with the numbers kept unread: once
// their numbers are read, the records left are those the whole read gave
// (the first few compared), each refused one counted among the skipped, and
// the read ends as it did.
inline void fuzz_deferred(FILE* f, int form, long given, const ommrec* kept, int res, const ommstatus& whole) {
    std::rewind(f);
    ommreader* r = omm_open(f, form);
    if (!r) return;
    omm_defer(r, true);
    ommrec rec;
    ommwhere at;
    long ok = 0, refused = 0;
    int end;
    while ((end = omm_next(r, rec, at)) == OMM_GOT) {
        int key;
        if (omm_read_numbers(rec, &key) != OMMW_OK) {
            refused++;
            continue;
        }
        fuzz_check_record(rec);
        if (ok < FUZZ_REREADS && !fuzz_same(rec, kept[ok])) std::abort();
        ok++;
    }
    if (end != res || ok != given || omm_status(r).skips.count + refused != whole.skips.count) std::abort();
    omm_close(r);
}

inline int fuzz_omm(const uint8_t* data, size_t size, int form) {
    FuzzStream s(data, size);
    if (!s.f) return 0;
    ommreader* r = omm_open(s.f, form);
    if (!r) return 0;
    ommrec rec, kept[FUZZ_REREADS];
    ommwhere at, kept_at[FUZZ_REREADS];
    long given = 0, last_record = 0;
    long long last_offset = -1;
    int res;
    while ((res = omm_next(r, rec, at)) == OMM_GOT) {
        fuzz_check_record(rec);
        if (at.record <= last_record || at.offset <= last_offset || at.offset >= static_cast<long long>(size) ||
            at.line < 1)
            std::abort();
        last_record = at.record;
        last_offset = at.offset;
        if (given < FUZZ_REREADS) {
            kept[given] = rec;
            kept_at[given] = at;
        }
        given++;
    }
    if (res < OMM_NOMEM || res > OMM_END) std::abort();
    ommrec after;
    if (omm_next(r, after, at) != res) std::abort();
    const ommstatus& st = omm_status(r);
    if (st.skips.count < 0 || st.records != given + st.skips.count) std::abort();
    if (st.skips.count > 0 && (st.skips.first.record < 1 || st.skips.first.record > st.records)) std::abort();
    if (res == OMM_SYNTAX && (st.line < 1 || st.col < 1 || strnlen(st.what, sizeof st.what) == 0)) std::abort();
    const ommstatus whole = st;
    omm_close(r);
    fuzz_deferred(s.f, form, given, kept, res, whole);
    for (long k = 0; k < given && k < FUZZ_REREADS; k++) {
        ommrec again;
        if (omm_reread(s.f, form, kept_at[k].offset, again) != OMM_GOT || !fuzz_same(again, kept[k])) std::abort();
    }
    return 0;
}
