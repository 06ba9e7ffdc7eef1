#pragma once
#include <cstddef>
#include <cstdio>

// Which OMM form a bulletin is in, by its first bytes whatever the file's
// name, for the program's format recognition; and the texts that a
// provider answers instead of data, and HTML pages, which are no bulletin
// and are refused for what they are.

// The bytes looked at.
constexpr size_t OMM_LOOKMAX = 4096;

// What stands instead of a bulletin.
enum : int {
    OMMA_NONE = 0,
    OMMA_HTML,         // a web page (an error page saved as the bulletin)
    OMMA_NOT_UPDATED,  // CelesTrak: "GP data has not updated since your last successful download ..."
    OMMA_NO_DATA,      // CelesTrak: "No GP data found"
};

// How sure a look is.
enum : int {
    OMM_SCORE_NONE = 0,
    OMM_SCORE_LIKELY = 50,  // the first character of a JSON or XML text, and no more
    OMM_SCORE_SURE = 100,   // an OMM form beyond doubt, or an answer that is no bulletin
};

struct ommlook {
    int form;    // OMM_CSV .. OMM_KVN (ommread.h), 0 none
    int answer;  // OMMA_*, with no form
    int score;   // OMM_SCORE_*
};

// The look of a bulletin's first n bytes (at most OMM_LOOKMAX count), after
// a UTF-8 byte-order mark and white space: JSON begins with [ or {, XML
// with < (HTML aside), KVN with CCSDS_OMM_VERS (after comments), CSV with a
// header line naming OBJECT_NAME, NORAD_CAT_ID or EPOCH among its
// comma-separated words.
ommlook omm_look(const char* head, size_t n);

// The same from the stream's current position; the stream is rewound afterwards.
ommlook omm_look_stream(FILE* chan);
