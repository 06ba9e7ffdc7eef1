#pragma once
#include <cstdint>
#include <string_view>

#include "readers/blkstp.h"
#include "readers/omm/ommkeys.h"
#include "readers/omm/ommrec.h"

// Why a record is skipped.
enum : int {
    OMMW_OK = 0,
    OMMW_LACKS,   // it lacks a field every element set has (OMM_REQUIRED)
    OMMW_NUMBER,  // a number that does not parse whole
    OMMW_DATE,    // an EPOCH that is no date
    OMMW_RANGE,   // a value out of its range
    OMMW_ID,      // a NORAD_CAT_ID that is not a whole number from 1 to 999999999
    OMMW_FIELDS,  // a CSV row with more or fewer fields than its header
};

// Stores the text of key `key` (ommkeys.h) into r and marks it given. The
// text is taken without the white space around it; an empty text gives
// nothing (as a JSON null does). Returns OMMW_OK, or why the value is
// refused, with r as it was.
int omm_set(ommrec& r, int key, std::string_view text);

// As omm_set, but the text of a field of OMM_DEFERRABLE is kept in r, read
// only by omm_read_numbers: the field is given (when its text is not empty)
// and unread.
int omm_keep(ommrec& r, int key, std::string_view text);

// Whether a key's field may be kept unread (OMM_DEFERRABLE).
inline bool omm_deferrable(int key) { return key >= 0 && key < OMMK_COUNT && (OMM_DEFERRABLE & (1u << key)) != 0; }

// Reads the unread text of key `key` of r now, as omm_set reads it.
int omm_read_field(ommrec& r, int key);

// Keeps `t`, a text without white space around it that lies in r's text
// room, as the unread value of deferrable key `key`: as omm_keep keeps it.
inline int omm_keep_text(ommrec& r, int key, std::string_view t) {
    if (t.empty()) return OMMW_OK;
    // A text too long to be a number or a date is refused now; a name is cut.
    if (t.size() > OMM_VALMAX && key != OMMK_NAME) return key == OMMK_EPOCH ? OMMW_DATE : OMMW_NUMBER;
    if (t.size() > OMM_VALMAX) t = t.substr(0, OMM_VALMAX);
    const auto bit = static_cast<uint16_t>(1u << key);
    // A field given again: the text before is read now, so that every text
    // of a field is checked, as a record read whole checks them.
    if (r.unread & bit) {
        const int why = omm_read_field(r, key);
        if (why != OMMW_OK) return why;
    }
    r.textat[key] = static_cast<uint16_t>(t.data() - r.text);
    r.textlen[key] = static_cast<uint8_t>(t.size());
    r.given = static_cast<uint16_t>(r.given | bit);
    r.unread = static_cast<uint16_t>(r.unread | bit);
    return OMMW_OK;
}

// As omm_keep, for a text that already lies in r's text room at `at`,
// `size` bytes. Inline: the CSV reader keeps every field of a row so.
inline int omm_keep_at(ommrec& r, int key, size_t at, size_t size) {
    const std::string_view text(r.text + at, size);
    if (!omm_deferrable(key)) return omm_set(r, key, text);
    return omm_keep_text(r, key, trim_white(text));
}

// Reads the unread fields of r from their texts, as omm_set reads them.
// Returns OMMW_OK, or why the record is refused with the key at fault in
// *key (r is of no use then).
int omm_read_numbers(ommrec& r, int* key);

// A real number written whole: a sign, digits with or without a decimal
// point (".1845686", "0", "15."), an exponent ("-.22483E-4"), nothing else.
bool omm_real(std::string_view text, double* v);

// A whole number of digits alone, from 0 to 999999999.
bool omm_whole(std::string_view text, long* v);
