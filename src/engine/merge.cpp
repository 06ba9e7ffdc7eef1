#include "engine/merge.h"

#include <cstring>
#include <string_view>

#include "engine/slotkeys.h"
#include "platform/ascii.h"
#include "store/fieldbits.h"

namespace {

// A text field as far as its terminator or, without one, its whole width.
std::string_view field(const char* f, size_t width) { return std::string_view(f, strnlen(f, width)); }

// Letters compared without regard to case, every other byte as it is.
bool same_name(std::string_view a, std::string_view b) { return ascii_casecmp(a, b) == 0; }

bool brings_elements(uint16_t m) { return (m & DF_RECORD) == DF_RECORD || (m & DF_ELEMENTS) == DF_ELEMENTS; }

// Whether the copy rule would take anything from an entry with mask m.
bool carries_fields(uint16_t m) {
    return (m & (DF_SID | DF_BLATLON | DF_MODE | DF_FREQ | DF_STYPE | DF_MTYPE)) != 0 || brings_elements(m);
}

// The fields of one source entry that its mask says it carries.
void copy_fields(sat_name& tsn, kepfile& tk, const sat_name& fsn, const kepfile& fk, uint16_t m) {
    if (m & DF_SID) std::memcpy(tsn.sid, fsn.sid, sizeof tsn.sid);
    if ((m & DF_RECORD) == DF_RECORD) {
        tk = fk;
        return;
    }
    // Mean motion and decay travel with the leading block; they have no copy of their own.
    if ((m & DF_ELEMENTS) == DF_ELEMENTS) {
        tk.etime = fk.etime;
        tk.inc = fk.inc;
        tk.raan = fk.raan;
        tk.ecc = fk.ecc;
        tk.ap = fk.ap;
        tk.ma = fk.ma;
        tk.mm = fk.mm;
        tk.decay = fk.decay;
        tk.erev = fk.erev;
    }
    if (m & DF_BLATLON) {
        tk.blat = fk.blat;
        tk.blon = fk.blon;
    }
    if (m & DF_MODE) std::strncpy(tk.mode, fk.mode, sizeof tk.mode);
    if (m & DF_FREQ) std::strncpy(tk.freq, fk.freq, sizeof tk.freq);
    if (m & DF_STYPE) tk.stype = fk.stype;
    if (m & DF_MTYPE) tk.mtype = fk.mtype;
}

// The object of an entry that paired with the slot, or that was refused as
// older: two objects for one slot are for the user to settle.
void note_object(SlotReport& st, long object) {
    if (st.pairings == 0 && !st.older) {
        st.object = object;
    } else if (object != st.object) {
        st.objects = true;
    }
}

// Whether what paired with the slot needs the user's eye: two objects, two
// different sets of its newest epoch, or entries without elements that gave
// it different fields. The sets of one object, whatever their order, leave
// the newest.
bool disagree(const SlotReport& st) { return st.objects || st.tie || st.fields_again; }

// The slot's object under another name in the bulletin: a rename the
// report tells, as the slot keeps its own name.
void note_rename(SlotReport& st, const sat_name& fsn) {
    sat_name named = fsn;
    strip_name(named.name);
    if (named.name[0] == '\0') return;
    st.renamed = true;
    std::memcpy(st.bulletin_name, named.name, sizeof st.bulletin_name);
    st.bulletin_name[sizeof st.bulletin_name - 1] = '\0';
}

}  // namespace

PairResult merge_pair(sat_name& tsn, kepfile& tk, long tid, const sat_name& fsn, const kepfile& fk, uint16_t m,
                      SlotReport& st) {
    // An entry with nothing to give (a name alone, say, from a bulletin read
    // in the wrong format) can change no slot and is no pairing.
    if (!carries_fields(m)) return PAIR_NONE;
    long fid;
    bool has_fid = sid_number(fsn.sid, &fid) && fid > 0;
    bool by_id = tid > 0 && has_fid && fid == tid;
    // Another object that happens to carry the same name.
    bool other_object = tid > 0 && has_fid && fid != tid;
    bool by_name =
        (m & DF_NAME) && !other_object && same_name(field(tsn.name, sizeof tsn.name), field(fsn.name, sizeof fsn.name));
    if (!by_id && !by_name) return PAIR_NONE;
    note_object(st, has_fid ? fid : 0);
    const bool elements = brings_elements(m);
    if (elements && fk.etime < tk.etime) {
        if (!st.older || fk.etime > st.refused_epoch) st.refused_epoch = fk.etime;
        st.older = true;
        st.conflict = disagree(st);
        return PAIR_OLDER;
    }
    const sat_name sn_before = tsn;
    const kepfile kep_before = tk;
    copy_fields(tsn, tk, fsn, fk, m);
    st.pairings++;
    if (!by_name && (m & DF_NAME)) note_rename(st, fsn);
    // The slot's file form after the pairing before is its form now: a
    // second copy of a set leaves it so, and is no conflict.
    const bool same = same_slot(sn_before, kep_before, tsn, tk);
    if (elements && (!st.has_newest || fk.etime > st.newest)) {
        // A newer set of the object: the ones before were only older.
        st.has_newest = true;
        st.newest = fk.etime;
        st.tie = false;
    } else if (elements && !same && fk.etime == st.newest) {
        st.tie = true;
    }
    if (same) return PAIR_SAME;
    st.changed = true;
    if (!elements && st.pairings > 1) st.fields_again = true;
    st.conflict = disagree(st);
    return PAIR_CHANGED;
}

bool merge_target(sat_name& tsn, int i, SlotReport& st) {
    strip_name(tsn.name);
    if (!pairable(tsn, i) || placeholder_name(tsn.name)) {
        st.skipped = true;
        return false;
    }
    if (!st.id_read) {
        if (!sid_number(tsn.sid, &st.id)) st.id = -1;
        st.id_read = true;
    }
    return true;
}
