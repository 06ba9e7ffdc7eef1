#include "store/slots.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The placeholder name "Sat%02d" and id "IDSAT%02d" of every slot, each with
// its terminator and nothing after it: made once, since formatting them for
// every window of a bulletin costs more than reading its entries.
struct Placeholder {
    char name[6];
    char sid[8];
};

constexpr std::array<Placeholder, NSLOTS> make_placeholders() {
    std::array<Placeholder, NSLOTS> p{};
    for (int i = 0; i < NSLOTS; i++) {
        const char tens = static_cast<char>('0' + i / 10), ones = static_cast<char>('0' + i % 10);
        p[i] = Placeholder{{'S', 'a', 't', tens, ones, '\0'}, {'I', 'D', 'S', 'A', 'T', tens, ones, '\0'}};
    }
    return p;
}

constexpr std::array<Placeholder, NSLOTS> placeholders = make_placeholders();

void clrsn(sat_name& sn, int i) {
    // Only the text and its terminator: the bytes after it stay as they were.
    std::memcpy(sn.name, placeholders[i].name, sizeof placeholders[i].name);
    std::memcpy(sn.sid, placeholders[i].sid, sizeof placeholders[i].sid);
}

void clrkep(kepfile& k) {
    k.mode[0] = '\0';
    k.freq[0] = '\0';
    k.etime = 11323.0;
    k.inc = 102.0;
    k.raan = 180.0;
    k.ecc = 0.00033;
    k.ap = 270.0;
    k.ma = 0.0;
    k.mm = 12.0;
    k.decay = 0.000001;
    k.blat = 0.0;
    k.blon = 180.0;
    k.erev = 33000;
    k.stype = 1;
    k.mtype = 1;
}

}  // namespace

void clrslot(sat_name& sn, kepfile& kp, int i) {
    if (i < 0 || i >= NSLOTS) return;
    clrsn(sn, i);
    clrkep(kp);
}

int clrzn(sat_name* snptr, kepfile* kptr, int st, int end) {
    if (end >= NSLOTS) end = NSLOTS - 1;
    if (st < 0) st = 0;
    int count = 0;
    if (snptr) {
        for (int i = st; i <= end; i++) {
            clrsn(snptr[i], i);
            count++;
        }
    }
    if (kptr) {
        for (int i = st; i <= end; i++) {
            clrkep(kptr[i]);
            count++;
        }
    }
    return count;
}

int zncpy(sat_name* tsn, kepfile* tk, int tst, int tend, const sat_name* fsn, const kepfile* fk, int fst) {
    int i = tst < 0 ? 0 : tst;
    int j = fst;
    int count = 0;
    // A negative source start would read before the table; such a copy has no source.
    if (j < 0) return 0;
    while (i <= tend && i < NSLOTS && j < NSLOTS) {
        std::memcpy(&tsn[i], &fsn[j], sizeof(sat_name));
        std::memcpy(&tk[i], &fk[j], sizeof(kepfile));
        i++;
        j++;
        count++;
    }
    return count;
}

int slot_range(int a, int b, int* lo, int* hi) {
    *lo = std::max(std::min(a, b), 0);
    *hi = std::min(std::max(a, b), NSLOTS - 1);
    return *lo <= *hi;
}
