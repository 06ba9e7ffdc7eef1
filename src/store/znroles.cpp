/*
 * Goes through five pairings of a command's file names for two that are the same file, and words a
 * message for the first clash only. The bulletin and the list are not compared with each other;
 * without a clash msg is left untouched.
 */
#include "store/znroles.h"

#include <cstdio>
#include <cstring>

#include "platform/shown.h"
#include "store/zntarget.h"

namespace {

struct role {
    const char* what;
    const char* name;
};

}  // namespace

int role_clash(const char* bulletin, const char* names, const char* keps, const char* list, char* msg, size_t len) {
    const role sn = {"The satellite name file", names};
    const role kep = {"The Kep file", keps};
    const role blt = {"the bulletin", bulletin};
    const role lst = {"the list file", list};
    const struct { role a, b; } pairs[] = {{sn, {"the Kep file", keps}}, {sn, blt}, {kep, blt}, {sn, lst}, {kep, lst}};
    for (const auto& p : pairs) {
        // An empty name takes part in no clash.
        if (!p.a.name[0] || !p.b.name[0] || !same_file(p.a.name, p.b.name)) continue;
        char a[65], b[65];
        shown_text(a, p.a.name, sizeof a - 1);
        shown_text(b, p.b.name, sizeof b - 1);
        // Equal texts are shown once; two spellings of one file, such as x and ./x, are both
        // shown.
        if (std::strcmp(a, b) == 0) {
            std::snprintf(msg, len, "%s and %s are the same file: %s", p.a.what, p.b.what, a);
        } else {
            std::snprintf(msg, len, "%s and %s are the same file: %s, %s", p.a.what, p.b.what, a, b);
        }
        return 1;
    }
    return 0;
}
