/*
 * Words the outcome of a read for the user. Each text goes through put, which keeps it within the
 * buffer and returns the length really stored. omm_skipnote first has fault_words describe the
 * first fault, then sets that into its sentence; the other two pick a sentence by code, the last
 * return taking whatever the switch leaves.
 */
#include "readers/omm/ommtext.h"

#include <cstdio>

#include "readers/omm/ommkeys.h"
#include "readers/omm/ommlook.h"
#include "readers/omm/ommvalue.h"

namespace {

template <typename... Args>
size_t put(char* out, size_t size, const char* fmt, Args... args) {
    // With no room at all not even a terminator can be written, so `out` is left untouched.
    if (size == 0) return 0;
    int n = std::snprintf(out, size, fmt, args...);
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
    // snprintf returns the length it wanted, not what it stored: 12 characters into a size of 8
    // store 7 and the terminator, and 7 is returned.
    return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}

// What was wrong with a record, "ECCENTRICITY out of range".
void fault_words(const ommskips& s, char* out, size_t size) {
    const char* key = omm_keyword(s.key);
    switch (s.why) {
    case OMMW_LACKS: put(out, size, "no %s", key); return;
    case OMMW_NUMBER: put(out, size, "%s not a number", key); return;
    case OMMW_DATE: put(out, size, "%s not a date", key); return;
    case OMMW_RANGE: put(out, size, "%s out of range", key); return;
    case OMMW_ID: put(out, size, "%s not a number from 1 to 999999999", key); return;
    }
    // OMMW_FIELDS ends here; it is a fault of the whole row, so no key is named.
    put(out, size, "%s", "not as many fields as the header");
}

}  // namespace

size_t omm_skipnote(const ommskips& s, char* out, size_t size) {
    if (s.count == 0) return put(out, size, "%s", "");
    // Room enough for the longest wording, NORAD_CAT_ID with its limits, at 45 characters.
    char words[64];
    fault_words(s, words, sizeof words);
    if (s.count == 1)
        return put(out, size, "1 record skipped (record %ld at line %ld: %s)", s.first.record, s.first.line, words);
    return put(out, size, "%ld records skipped (the first, record %ld at line %ld: %s)", s.count, s.first.record,
               s.first.line, words);
}

size_t omm_failnote(int result, const ommstatus& st, const char* name, char* out, size_t size) {
    switch (result) {
    case OMM_CUT: return put(out, size, "%s ends inside a record (an incomplete download?)", name);
    case OMM_SYNTAX:
        return put(out, size, "%s is not well formed at line %ld, column %ld: %s", name, st.line, st.col, st.what);
    case OMM_READERR: return put(out, size, "%s cannot be read", name);
    }
    // OMM_NOMEM ends here, but so would OMM_GOT or OMM_END: call this for negative results only.
    return put(out, size, "not enough memory to read %s", name);
}

size_t omm_answernote(int answer, const char* name, char* out, size_t size) {
    switch (answer) {
    case OMMA_HTML: return put(out, size, "%s is an HTML page, not a bulletin", name);
    case OMMA_NOT_UPDATED:
        return put(out, size, "%s is the provider's answer \"GP data has not updated\", not a bulletin", name);
    }
    // OMMA_NO_DATA ends here, and OMMA_NONE would too, so the caller must know there is an answer
    // first.
    return put(out, size, "%s is the provider's answer \"No GP data found\", not a bulletin", name);
}
