#include "commands/sortzn.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands/sortkeys.h"
#include "readers/blkstp.h"
#include "store/tables.h"

namespace {

struct slot {
    sat_name sn;
    kepfile kep;
};

// The range as the commands take it: min..max of the two numbers, within 0..99.
// Returns 0 when nothing of it lies within the slots.
int clamp_range(int a, int b, int* lo, int* hi) {
    *lo = std::max(std::min(a, b), 0);
    *hi = std::min(std::max(a, b), NSLOTS - 1);
    return *lo <= *hi;
}

// Strips the trailing white space of a name in its slot; a name that fills
// its field without a terminator is stripped within the field.
void strip_name(char (&name)[16]) {
    char text[sizeof name + 1];
    std::memcpy(text, name, sizeof name);
    text[sizeof name] = '\0';
    blkstp(text);
    std::memcpy(name, text, sizeof name);
}

// The catalogue number at the head of a sid, read as "%ld" reads it; -1 when
// the text holds no number. The field may lack a terminator, so it is copied first.
long sid_number(const sat_name& sn) {
    char text[sizeof sn.sid + 1];
    std::memcpy(text, sn.sid, sizeof sn.sid);
    text[sizeof sn.sid] = '\0';
    char* end;
    long id = std::strtol(text, &end, 10);
    return end == text ? -1 : id;
}

// A slot that holds no name, a name beginning with ".", or the placeholder
// of its own slot number, has nothing that the merge would pair.
bool pairable(const sat_name& sn, int i) {
    char placeholder[30];
    std::snprintf(placeholder, sizeof placeholder, "Sat%02d", i);
    return sn.name[0] != '\0' && sn.name[0] != '.' && std::strncmp(sn.name, placeholder, sizeof sn.name) != 0;
}

}  // namespace

int sortzn(sat_name* sn, kepfile* kep, int smin, int smax, int field, int rflag) {
    int lo, hi;
    if (!clamp_range(smin, smax, &lo, &hi)) return 0;
    int n = hi - lo + 1;
    slot s[NSLOTS];
    for (int k = 0; k < n; k++) {
        strip_name(sn[lo + k].name);
        s[k] = slot{sn[lo + k], kep[lo + k]};
    }
    int (*cmp)(const sat_name*, const sat_name*) = field == SORT_ID ? idcmp : nmcmp;
    std::stable_sort(s, s + n, [cmp](const slot& a, const slot& b) { return cmp(&a.sn, &b.sn) < 0; });
    if (rflag) std::reverse(s, s + n);
    for (int k = 0; k < n; k++) {
        sn[lo + k] = s[k].sn;
        kep[lo + k] = s[k].kep;
    }
    return n;
}

int markzn(const sat_name* sn, int smin, int smax) {
    int lo, hi;
    if (!clamp_range(smin, smax, &lo, &hi)) return 0;
    int marked = 0;
    for (int i = lo; i <= hi; i++) {
        update[i] = 7;
        if (!pairable(sn[i], i)) continue;
        long id = sid_number(sn[i]);
        bool shared = false;
        for (int j = lo; j <= hi && !shared; j++) {
            if (j == i) continue;
            shared = nmcmp(&sn[i], &sn[j]) == 0 || (id > 0 && sid_number(sn[j]) == id);
        }
        update[i] = shared ? 143 : 15;
        marked++;
    }
    return marked;
}
