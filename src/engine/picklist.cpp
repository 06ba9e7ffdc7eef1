/*
 * Keeps the rows, filter and picks of a pick list in step and copies picked sets into the working
 * set. A new filter rebuilds the shown rows and leaves the picks alone. Picks are held twice, as
 * row numbers in pl.picks and as a place in each picked row, and pick_toggle changes both
 * together. The copy takes entries already read into a scratch, then counts those whose object
 * stands in another slot too, for the summary to tell.
 */
#include "engine/picklist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/slotkeys.h"
#include "platform/ascii.h"
#include "readers/catno.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

bool begins_with(const char* text, size_t len, const char* f, size_t n) {
    if (n > len) return false;
    for (size_t k = 0; k < n; k++) {
        if (ascii_lower(text[k]) != ascii_lower(f[k])) return false;
    }
    return true;
}

bool contains(const char* text, size_t len, const char* f, size_t n) {
    // Adding n to at, not taking it from len, keeps a filter longer than the text from wrapping
    // the unsigned size.
    for (size_t at = 0; at + n <= len; at++) {
        if (begins_with(text + at, len - at, f, n)) return true;
    }
    return false;
}

// The catalogue number of slot i of the working set; false when it holds none.
bool slot_id(int i, long* id) { return sid_number(znsn[i].sid, id); }

// Whether slot i's object stands in another slot too.
bool stands_elsewhere(int i) {
    long id, other;
    if (!slot_id(i, &id)) return false;
    for (int j = 0; j < NSLOTS; j++) {
        if (j != i && slot_id(j, &other) && other == id) return true;
    }
    return false;
}

}  // namespace

void picklist_slots(picklist& pl, const sat_name* sn) {
    // The slots by catalogue number, the first slot of a number first.
    struct held {
        long id;
        int slot;
    } by_id[NSLOTS];
    int n = 0;
    for (int i = 0; i < NSLOTS; i++) {
        long id;
        if (sid_number(sn[i].sid, &id)) by_id[n++] = held{id, i};
    }
    auto before = [](const held& a, const held& b) { return a.id != b.id ? a.id < b.id : a.slot < b.slot; };
    std::sort(by_id, by_id + n, before);
    for (size_t r = 0; r < pl.nrows; r++) {
        pickrow& row = pl.rows[r];
        row.slot = -1;
        if (row.id < 0) continue;
        // Slot 0 sorts no later than any entry of the number, so the search lands on its lowest
        // slot: with number 700 in slots 3 and 7, {700, 0} finds {700, 3}.
        const held* h = std::lower_bound(by_id, by_id + n, held{row.id, 0}, before);
        if (h != by_id + n && h->id == row.id) row.slot = static_cast<int8_t>(h->slot);
    }
}

bool pick_matches(const pickrow& r, const char* filter, size_t n) {
    if (n == 0) return true;
    if (contains(r.name, strnlen(r.name, sizeof r.name), filter, n)) return true;
    const size_t len = strnlen(r.catno, sizeof r.catno);
    if (begins_with(r.catno, len, filter, n)) return true;
    // The last character stays even when it is a zero: "00900" is tried as "900", "00000" as "0".
    size_t zeros = 0;
    while (zeros + 1 < len && r.catno[zeros] == '0') zeros++;
    if (zeros > 0 && begins_with(r.catno + zeros, len - zeros, filter, n)) return true;
    // The number's other forms: a set written in Alpha-5 is found by its
    // digits too, and one written in digits by its Alpha-5 form.
    if (r.id < 0) return false;
    char form[24];
    const int m = std::snprintf(form, sizeof form, "%ld", r.id);
    if (m > 0 && begins_with(form, static_cast<size_t>(m), filter, n)) return true;
    return alpha5_text(r.id, form) && begins_with(form, std::strlen(form), filter, n);
}

void pick_setfilter(picklist& pl, const char* text) {
    size_t n = strnlen(text, PICK_FILTER_MAX);
    // memmove, as text may be pl.filter itself.
    std::memmove(pl.filter, text, n);
    pl.filter[n] = '\0';
    pl.nshown = 0;
    for (size_t r = 0; r < pl.nrows; r++) {
        if (pick_matches(pl.rows[r], pl.filter, n)) pl.shown[pl.nshown++] = static_cast<int>(r);
    }
}

namespace {

bool same_object(const pickrow& a, const pickrow& b) {
    // A numbered set never equals one without a number. Sets with neither number nor name match
    // nothing, so several can be picked.
    if (a.id >= 0 || b.id >= 0) return a.id == b.id;
    return a.named && b.named && std::strcmp(a.name, b.name) == 0;
}

}  // namespace

int pick_toggle(picklist& pl, int row) {
    pickrow& r = pl.rows[row];
    if (r.pick >= 0) {
        int at = r.pick;
        // Closes the gap and renumbers the rows behind it: with picks 5, 8, 2, unpicking row 8
        // gives row 2 place 1.
        for (int k = at; k + 1 < pl.npicks; k++) {
            pl.picks[k] = pl.picks[k + 1];
            pl.rows[pl.picks[k]].pick = static_cast<int16_t>(k);
        }
        pl.npicks--;
        r.pick = -1;
        return PICK_REMOVED;
    }
    for (int k = 0; k < pl.npicks; k++) {
        pickrow& other = pl.rows[pl.picks[k]];
        if (!same_object(other, r)) continue;
        other.pick = -1;
        pl.picks[k] = row;
        r.pick = static_cast<int16_t>(k);
        return PICK_SWAPPED;
    }
    // Tested only after the search above, so that a swap, which needs no new place, still works
    // when the range is full.
    if (pl.npicks >= pl.slots) return PICK_FULL;
    r.pick = static_cast<int16_t>(pl.npicks);
    pl.picks[pl.npicks++] = row;
    return PICK_ADDED;
}

pickdone pick_into(int lo, const scratch& s, int n) {
    pickdone d{lo, 0, 0};
    if (n <= 0 || lo < 0 || lo >= NSLOTS) return d;
    d.count = zncpy(znsn, znkep, lo, lo + n - 1, s.tznsn, s.tznkep, 0);
    if (d.count > 0) mark_pair_changed();
    // Runs after the whole copy, so two copied sets with one number both count.
    for (int i = lo; i < lo + d.count; i++) {
        if (stands_elsewhere(i)) d.doubles++;
    }
    return d;
}

size_t pick_summary(const pickdone& d, char* out, size_t size) {
    if (size == 0) return 0;
    int n;
    if (d.count == 1) {
        n = std::snprintf(out, size, "1 set picked into slot %d", d.lo);
    } else {
        n = std::snprintf(out, size, "%d sets picked into slots %d-%d", d.count, d.lo, d.lo + d.count - 1);
    }
    // snprintf returns the length it wanted: "3 sets picked into slots 10-12" is 30 characters, so
    // with size 20 len becomes 19 and the text below has room for its terminator only.
    size_t len = n < 0 ? 0 : std::min(static_cast<size_t>(n), size - 1);
    if (d.doubles > 0) {
        n = std::snprintf(out + len, size - len,
                          d.doubles == 1 ? "; %d also stands in another slot" : "; %d also stand in other slots",
                          d.doubles);
        if (n > 0) len = std::min(len + static_cast<size_t>(n), size - 1);
    }
    return len;
}
