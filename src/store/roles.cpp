/*
 * Finds two roles that name one file and words the message for the first such pair.
 */
#include "store/roles.h"

#include <cstdio>
#include <cstring>

#include "platform/shown.h"
#include "save/target.h"

namespace {

struct role {
    const char* what;
    const char* name;
};

// Whether the two roles name one file; if so, the message says which.
bool clash(const role& ra, const role& rb, char* msg, size_t len) {
    if (!ra.name[0] || !rb.name[0] || !same_file(ra.name, rb.name)) return false;
    char a[65], b[65];
    shown_text(a, ra.name, sizeof a - 1);
    shown_text(b, rb.name, sizeof b - 1);
    // One file can go by two names, such as zn and ./zn; both are then shown, while names that
    // look alike are shown once.
    if (std::strcmp(a, b) == 0) {
        std::snprintf(msg, len, "%s and %s are the same file: %s", ra.what, rb.what, a);
    } else {
        std::snprintf(msg, len, "%s and %s are the same file: %s, %s", ra.what, rb.what, a, b);
    }
    return true;
}

}  // namespace

int role_clash(const char* bulletin, const char* names, const char* keps, const char* list, char* msg, size_t len) {
    const role sn = {"The satellite name file", names};
    const role kep = {"The Kep file", keps};
    const role blt = {"the bulletin", bulletin};
    const role lst = {"the list file", list};
    // The order decides which clash is told when there are several. The Kep file is worded again
    // for the first pair because kep's own text has the capital of a sentence's start. The
    // bulletin against the list file is left to list_clash.
    const struct { role a, b; } pairs[] = {{sn, {"the Kep file", keps}}, {sn, blt}, {kep, blt}, {sn, lst}, {kep, lst}};
    for (const auto& p : pairs) {
        if (clash(p.a, p.b, msg, len)) return 1;
    }
    return 0;
}

int list_clash(const char* bulletin, const char* list, char* msg, size_t len) {
    return clash({"The bulletin", bulletin}, {"the list file", list}, msg, len) ? 1 : 0;
}
