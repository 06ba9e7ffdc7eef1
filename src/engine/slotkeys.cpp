/*
 * Tests and trims slot names and ids, running the text calls on a copy one byte longer than the
 * field, so that a full field still ends.
 */
#include "engine/slotkeys.h"

#include <cstdio>
#include <cstring>

#include "readers/blkstp.h"
#include "readers/catno.h"

void strip_name(char (&name)[16]) {
    char text[sizeof name + 1];
    std::memcpy(text, name, sizeof name);
    text[sizeof name] = '\0';
    blkstp(text);
    // Only the field's width goes back, so a full 16-character name stays unterminated.
    std::memcpy(name, text, sizeof name);
}

bool sid_number(const char (&sid)[20], long* id) {
    char text[sizeof sid + 1];
    std::memcpy(text, sid, sizeof sid);
    text[sizeof sid] = '\0';
    return catno(text, id);
}

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool placeholder_name(const char (&name)[16]) {
    return name[0] == 'S' && name[1] == 'a' && name[2] == 't' && digit(name[3]) && digit(name[4]) && name[5] == '\0';
}

bool pairable(const sat_name& sn, int i) {
    char placeholder[30];
    std::snprintf(placeholder, sizeof placeholder, "Sat%02d", i);
    // "Sat07" fails in slot 7 but passes in slot 12.
    return sn.name[0] != '\0' && sn.name[0] != '.' && std::strncmp(sn.name, placeholder, sizeof sn.name) != 0;
}
