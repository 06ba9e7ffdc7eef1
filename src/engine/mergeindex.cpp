#include "engine/mergeindex.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/merge.h"
#include "engine/slotkeys.h"
#include "platform/ascii.h"
#include "store/fieldbits.h"
#include "store/tables.h"

namespace {

// A name's bucket: its letters taken without regard to case, as the merge compares names.
int name_bucket(const char (&name)[16]) {
    uint32_t h = 2166136261u;
    for (size_t k = 0; k < sizeof name && name[k]; k++) {
        h = (h ^ static_cast<unsigned char>(ascii_lower(name[k]))) * 16777619u;
    }
    return static_cast<int>(h % MERGEINDEX_BUCKETS);
}

// A name field as far as its terminator or, without one, its whole width.
std::string_view text_of(const char (&name)[16]) { return std::string_view(name, strnlen(name, sizeof name)); }

int id_bucket(long id) { return static_cast<int>(static_cast<unsigned long>(id) % MERGEINDEX_BUCKETS); }

}  // namespace

void mergeindex_build(mergeindex& ix, sat_name* tsn, int lo, int hi, UpdReport& rep) {
    ix.lo = lo;
    ix.hi = hi;
    ix.idless = false;
    for (int b = 0; b < MERGEINDEX_BUCKETS; b++) {
        ix.name_head[b] = -1;
        ix.id_head[b] = -1;
    }
    // Slots go in from the top, so that each chain runs in slot order.
    for (int i = hi; i >= lo; i--) {
        SlotReport& st = rep.slot[i];
        if (!merge_target(tsn[i], i, st)) continue;
        int nb = name_bucket(tsn[i].name);
        ix.name_next[i] = ix.name_head[nb];
        ix.name_head[nb] = i;
        ix.id_next[i] = -1;
        if (st.id <= 0) ix.idless = true;
        if (st.id > 0) {
            int ib = id_bucket(st.id);
            ix.id_next[i] = ix.id_head[ib];
            ix.id_head[ib] = i;
        }
    }
}

bool mergeindex_may_pair(const mergeindex& ix, const UpdReport& rep, long id) {
    if (ix.idless || id <= 0) return true;
    for (int i = ix.id_head[id_bucket(id)]; i >= 0; i = ix.id_next[i]) {
        if (rep.slot[i].id == id) return true;
    }
    return false;
}

int mergeindex_merge(const mergeindex& ix, sat_name* tsn, kepfile* tk, const sat_name* fsn, const kepfile* fk,
                     const uint16_t* masks, UpdReport& rep, bool (*finish)(void* ctx, int j), void* ctx) {
    int changed = 0;
    // The entry a slot was last offered, so that a slot found by both name and number meets it once.
    int met[NSLOTS];
    for (int& m : met) m = -1;
    int finished = -1;
    bool is_set = true;  // the entry finished is a set
    auto meet = [&](int i, int j) {
        if (met[i] == j) return;
        met[i] = j;
        if (finish && finished != j) {
            is_set = finish(ctx, j);
            finished = j;
        }
        if (!is_set) return;
        if (merge_pair(tsn[i], tk[i], rep.slot[i].id, fsn[j], fk[j], masks[j], rep.slot[i]) == PAIR_CHANGED) {
            changed++;
        }
    };
    for (int j = 0; j < NSLOTS; j++) {
        long id;
        if (sid_number(fsn[j].sid, &id) && id > 0) {
            for (int i = ix.id_head[id_bucket(id)]; i >= 0; i = ix.id_next[i]) {
                if (rep.slot[i].id == id) meet(i, j);
            }
        }
        // Only a name that the bulletin gave pairs by name.
        if (masks[j] & DF_NAME) {
            const int head = ix.name_head[name_bucket(fsn[j].name)];
            // Most entries meet an empty bucket: the name is measured only for one that is not.
            const std::string_view name = head >= 0 ? text_of(fsn[j].name) : std::string_view();
            for (int i = head; i >= 0; i = ix.name_next[i]) {
                if (ascii_casecmp(text_of(tsn[i].name), name) == 0) meet(i, j);
            }
        }
    }
    for (int i = ix.lo; i <= ix.hi; i++) {
        if (!rep.slot[i].skipped) update[i] = static_cast<uint16_t>(slot_mark(rep.slot[i]));
    }
    return changed;
}
