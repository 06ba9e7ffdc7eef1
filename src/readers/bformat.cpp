#include "readers/bformat.h"

#include <cstring>

#include "platform/ascii.h"
#include "readers/blkstp.h"
#include "readers/tleline.h"

namespace {

// Whether `text` begins with the lower-case `word`, letters in any case.
bool begins(const char* text, const char* word) {
    for (; *word; text++, word++) {
        if (ascii_lower(*text) != *word) return false;
    }
    return true;
}

// `text` past the blanks at its start.
const char* skip_white(const char* text) {
    while (is_white(*text)) text++;
    return text;
}

// A keyword line of the TEXT/AMSAT format: an entry's "Satellite:" (or a
// listing's "Sat #N") header, or its "Catalog number:". Only these words
// count: the title lines of mailed NASA bulletins often begin "Sat" and
// hold a colon ("Sat Jan 20 10:15:00 UTC 2018").
bool keyword_line(const tleline& l) {
    const char* p = skip_white(l.text);
    if (begins(p, "satellite")) return *skip_white(p + std::strlen("satellite")) == ':';
    if (begins(p, "sat")) return *skip_white(p + std::strlen("sat")) == '#';
    return begins(p, "catalog number:");
}

}  // namespace

int bulletin_sign(FILE* chan) {
    int found = SIGN_NONE;
    tleline l, l1;
    bool hasl1 = false;
    int lineno = 0;
    while (readtle(chan, &lineno, l)) {
        if (tle_blank(l)) continue;
        // A set that does not keep the column layout is no set: only its lines look like one.
        if (hasl1 && tle_is(l, '2') && tle_pair(l1, l) && tle_layout(l1, '1') && tle_layout(l, '2')) {
            found = SIGN_SETS;
            break;
        }
        hasl1 = tle_is(l, '1');
        if (hasl1) {
            l1 = l;
        } else if (keyword_line(l)) {
            found = SIGN_KEYWORDS;
            break;
        }
    }
    // Every run seeks its start again and stops if it cannot; this seek
    // only spares the caller one.
    std::fseek(chan, 0, SEEK_SET);
    return found;
}
