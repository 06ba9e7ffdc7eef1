/*
 * Loads the terminal database entry for TERM, tests its capabilities and frees it again before
 * reporting.
 */
#include "platform/termcheck.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/cutname.h"

namespace {
// Room for the type's name in a reason; a longer one is cut.
constexpr size_t NAME_ROOM = 64;

// A string capability the terminal has.
bool has_cap(const char* name) {
    char* s = tigetstr(name);
    // tigetstr gives null for an absent capability and -1 for a name that is no string capability.
    return s != nullptr && s != reinterpret_cast<char*>(-1);
}
}  // namespace

bool terminal_usable(char* why, size_t whylen) {
    const char* type = std::getenv("TERM");
    if (type == nullptr || type[0] == '\0') {
        std::snprintf(why, whylen, "TERM is not set");
        return false;
    }
    char shown[NAME_ROOM + 1];
    cut_name(shown, sizeof shown, type, NAME_ROOM);
    int err = 0;
    // Given an error pointer, setupterm returns its failure here instead of printing a message and
    // ending the program.
    if (setupterm(type, STDOUT_FILENO, &err) != OK) {
        std::snprintf(why, whylen, "unknown terminal type \"%s\"", shown);
        return false;
    }
    bool moves = has_cap("cup") && tigetflag("hc") <= 0;
    // The lookups above read cur_term, so it is freed only after them, on both outcomes.
    del_curterm(cur_term);
    if (!moves) {
        std::snprintf(why, whylen, "terminal \"%s\" cannot move the cursor", shown);
        return false;
    }
    return true;
}
