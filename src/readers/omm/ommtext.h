#pragma once
#include <cstddef>

#include "readers/omm/ommread.h"

// The program's words for what the OMM readers found; each text is
// terminated within `size`, and its length is returned.

// The records skipped: "3 records skipped (the first, record 5 at line 6:
// ECCENTRICITY out of range)"; an empty text when none were.
size_t omm_skipnote(const ommskips& s, char* out, size_t size);

// Why the read of bulletin `name` ended with `result` (below 0), such as
// "bulletin.json ends inside a record (an incomplete download?)" or
// "bulletin.xml is not well formed at line 3, column 17: mismatched tag".
size_t omm_failnote(int result, const ommstatus& st, const char* name, char* out, size_t size);

// What bulletin `name` is instead of a bulletin (an OMMA_* answer of
// ommlook.h), such as "bulletin.csv is an HTML page, not a bulletin".
size_t omm_answernote(int answer, const char* name, char* out, size_t size);
