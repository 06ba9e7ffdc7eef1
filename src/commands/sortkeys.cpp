#include "commands/sortkeys.h"

#include <cstring>

namespace {

unsigned char upper(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// A field read from a file may fill its width without a terminator; it ends
// there then.
int keycmp(const char* a, const char* b, size_t width) {
    size_t la = strnlen(a, width);
    size_t lb = strnlen(b, width);
    for (size_t k = 0; k < la && k < lb; k++) {
        unsigned char ca = upper(a[k]);
        unsigned char cb = upper(b[k]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return la == lb ? 0 : (la < lb ? -1 : 1);
}

}  // namespace

int nmcmp(const sat_name* a, const sat_name* b) { return keycmp(a->name, b->name, sizeof a->name); }

int idcmp(const sat_name* a, const sat_name* b) { return keycmp(a->sid, b->sid, sizeof a->sid); }
