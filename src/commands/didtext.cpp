/*
 * Puts a slot range into words; did_range builds on slots_text and leaves the label in the
 * session.
 */
#include "commands/didtext.h"

#include <cstdio>

#include "store/slots.h"

int slots_text(char* out, size_t n, int a, int b) {
    int lo, hi;
    if (!slot_range(a, b, &lo, &hi)) {
        std::snprintf(out, n, "no slot");
        return 0;
    }
    if (lo == hi) {
        std::snprintf(out, n, "slot %d", lo);
    } else {
        std::snprintf(out, n, "slots %d-%d", lo, hi);
    }
    // Both ends count: slots 5 to 9 give 5.
    return hi - lo + 1;
}

void did_range(session& s, const char* label, int a, int b) {
    char slots[32];
    slots_text(slots, sizeof slots, a, b);
    std::snprintf(s.did, sizeof s.did, "%s of %s", label, slots);
}
