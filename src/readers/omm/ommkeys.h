#pragma once
#include <string_view>

// The OMM keywords the program takes, by their names in every form (the CSV
// header's column names, the JSON keys, the XML element names, the KVN
// keys). Key k's field is bit 1 << k of ommrec::given.
enum : int {
    OMMK_NONE = -1,  // a keyword the program does not take
    OMMK_NAME,
    OMMK_NORAD,
    OMMK_ELSET,
    OMMK_EPOCH,
    OMMK_INC,
    OMMK_RAAN,
    OMMK_ECC,
    OMMK_AP,
    OMMK_MA,
    OMMK_MM,
    OMMK_NDOT,
    OMMK_REV,
    OMMK_COUNT,
};

// The key a keyword names, or OMMK_NONE.
int omm_key(std::string_view word);

// The keyword of a key, such as "MEAN_MOTION".
const char* omm_keyword(int key);
