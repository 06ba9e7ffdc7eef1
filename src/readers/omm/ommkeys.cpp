#include "readers/omm/ommkeys.h"

namespace {

constexpr std::string_view KEYWORDS[OMMK_COUNT] = {
    "OBJECT_NAME",  "NORAD_CAT_ID",      "ELEMENT_SET_NO", "EPOCH",       "INCLINATION",     "RA_OF_ASC_NODE",
    "ECCENTRICITY", "ARG_OF_PERICENTER", "MEAN_ANOMALY",   "MEAN_MOTION", "MEAN_MOTION_DOT", "REV_AT_EPOCH",
};

}  // namespace

int omm_key(std::string_view word) {
    // Every keyword of a message is looked up, most of them unknown: the
    // length and the first letter rule out nearly all at once.
    for (int k = 0; k < OMMK_COUNT; k++) {
        const std::string_view kw = KEYWORDS[k];
        if (kw.size() == word.size() && kw[0] == word[0] && kw == word) return k;
    }
    return OMMK_NONE;
}

const char* omm_keyword(int key) { return key >= 0 && key < OMMK_COUNT ? KEYWORDS[key].data() : ""; }
