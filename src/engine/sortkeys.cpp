#include "engine/sortkeys.h"

#include <cstring>

#include "platform/ascii.h"

namespace {

// A field read from a file may fill its width without a terminator; it ends
// there then.
int keycmp(const char* a, const char* b, size_t width) {
    return ascii_casecmp(std::string_view(a, strnlen(a, width)), std::string_view(b, strnlen(b, width)));
}

}  // namespace

int nmcmp(const sat_name* a, const sat_name* b) { return keycmp(a->name, b->name, sizeof a->name); }

int idcmp(const sat_name* a, const sat_name* b) { return keycmp(a->sid, b->sid, sizeof a->sid); }
