#include "engine/pickselect.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "platform/growblock.h"
#include "platform/heap.h"
#include "readers/blkstp.h"
#include "readers/catno.h"

namespace {

// A name as the match compares it: the first 15 characters that a slot
// keeps, without trailing white space, in lower case.
struct namekey {
    char text[16];
};

namekey key_of(const char* name, size_t len) {
    namekey k{};
    if (len > sizeof k.text - 1) len = sizeof k.text - 1;
    for (size_t i = 0; i < len && name[i]; i++) k.text[i] = ascii_lower(name[i]);
    blkstp(k.text);
    return k;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether the whole text (without surrounding white space) is a catalogue
// number: digits, or an Alpha-5 number, its letter in either case.
bool number_line(const char* text, long* id) {
    while (is_white(*text)) text++;
    size_t len = std::strlen(text);
    while (len > 0 && is_white(text[len - 1])) len--;
    if (len == 5) {
        const char five[6] = {ascii_upper(text[0]), text[1], text[2], text[3], text[4], '\0'};
        if (alpha5(five, id)) return true;
    }
    if (len == 0 || len > 9 || !std::all_of(text, text + len, is_digit)) return false;
    return catno(text, id);
}

bool add_want(selectfile& f, const selectwant& w) {
    constexpr size_t FIRST_WANTS = 64;
    if (!grow_block(f.want, f.n, f.cap, 1, FIRST_WANTS)) return false;
    f.want[f.n++] = w;
    return true;
}

// Whether set a is to be taken before set b for one object: the newer, or
// the first of two with the same epoch.
bool better(const picklist& pl, int a, int b) {
    if (b < 0) return true;
    const pickrow& ra = pl.rows[a];
    const pickrow& rb = pl.rows[b];
    if (ra.dated != rb.dated) return ra.dated;
    return ra.dated && ra.epoch > rb.epoch;
}

// Notes the first line of a key with the slot it takes; a later line of the
// same key gets that slot. Returns whether this line is the first.
template <class Key>
bool first_line(std::map<Key, int>& seen, const Key& key, int next, int* slot) {
    const auto [it, fresh] = seen.emplace(key, next);
    *slot = it->second;
    return fresh;
}

}  // namespace

selectfile::~selectfile() { zfree(want); }

int select_read(selectfile& f, FILE* chan) {
    char line[256];
    bool rest = false;  // the line read goes on from a piece too long for `line`
    while (std::fgets(line, sizeof line, chan)) {
        const size_t len = std::strlen(line);
        const bool whole = len > 0 && line[len - 1] == '\n';
        const bool tail = rest;
        rest = !whole;
        if (tail) continue;
        blkstp(line);
        const char* text = line;
        while (is_white(*text)) text++;
        if (*text == '\0' || line[0] == '#') continue;
        selectwant w{};
        std::memcpy(w.text, line, strnlen(line, SELECT_TEXT_MAX));
        w.number = number_line(line, &w.id);
        if (!add_want(f, w)) {
            errno = ENOMEM;
            return -1;
        }
    }
    return std::ferror(chan) ? -1 : 0;
}

void select_match(const picklist& pl, const selectfile& f, selectfound* found) {
    std::vector<std::pair<long, int>> numbers;
    std::vector<std::pair<std::string_view, int>> names;
    std::vector<namekey> keys(f.n);
    for (size_t i = 0; i < f.n; i++) {
        found[i] = selectfound{-1, 0, false};
        if (f.want[i].number) {
            numbers.emplace_back(f.want[i].id, static_cast<int>(i));
        } else {
            keys[i] = key_of(f.want[i].text, sizeof f.want[i].text);
            names.emplace_back(keys[i].text, static_cast<int>(i));
        }
    }
    std::sort(numbers.begin(), numbers.end());
    std::sort(names.begin(), names.end());
    // The objects each name finds, as (want, catalogue number) pairs.
    std::vector<std::pair<int, long>> named;
    for (size_t r = 0; r < pl.nrows; r++) {
        const pickrow& row = pl.rows[r];
        const int ri = static_cast<int>(r);
        if (row.id >= 0) {
            auto lo = std::lower_bound(numbers.begin(), numbers.end(), std::make_pair(row.id, -1));
            for (auto it = lo; it != numbers.end() && it->first == row.id; ++it) {
                if (better(pl, ri, found[it->second].row)) found[it->second].row = ri;
            }
        }
        const namekey k = key_of(row.name, sizeof row.name);
        const std::string_view name(k.text);
        auto lo = std::lower_bound(names.begin(), names.end(), std::make_pair(name, -1));
        for (auto it = lo; it != names.end() && it->first == name; ++it) {
            if (better(pl, ri, found[it->second].row)) found[it->second].row = ri;
            named.emplace_back(it->second, row.id >= 0 ? row.id : -1 - ri);
        }
    }
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    for (const auto& o : named) found[o.first].objects++;
    // An object is taken once, for the first line that wants it.
    std::vector<long> taken;
    for (size_t i = 0; i < f.n; i++) {
        const int row = found[i].row;
        if (row < 0) continue;
        const long object = pl.rows[row].id >= 0 ? pl.rows[row].id : -1 - row;
        found[i].again = std::find(taken.begin(), taken.end(), object) != taken.end();
        if (!found[i].again) taken.push_back(object);
    }
}

int select_slots(const selectfile& f, int lo, int hi, int* slot, char* repeat) {
    const int room = lo <= hi ? hi - lo + 1 : 0;
    int taken = 0;
    // The first line of each number and of each name, with its slot.
    std::map<long, int> numbers;
    std::map<std::string, int> names;
    for (size_t i = 0; i < f.n; i++) {
        const selectwant& w = f.want[i];
        const int next = taken < room ? lo + taken : -1;
        const bool fresh = w.number
                               ? first_line(numbers, w.id, next, &slot[i])
                               : first_line(names, std::string(key_of(w.text, sizeof w.text).text), next, &slot[i]);
        repeat[i] = fresh ? 0 : 1;
        if (fresh && next >= 0) taken++;
    }
    return taken;
}
