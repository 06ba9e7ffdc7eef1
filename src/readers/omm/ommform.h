#pragma once
#include <string_view>

#include "readers/omm/ommin.h"
#include "readers/omm/ommkeys.h"
#include "readers/omm/ommread.h"
#include "readers/omm/ommvalue.h"

// What the four OMM readers share: the reader they fill, the record being
// built, and their table of operations.

// The most nested elements, objects or arrays a bulletin may hold.
constexpr int OMM_DEPTHMAX = 32;

// The longest stretch of a JSON or XML bulletin between two of the events
// its library reports (a string, a tag, a comment): what the library keeps
// of it in memory.
constexpr long long OMM_TOKENMAX = 64 * 1024;

struct ommops {
    bool (*open)(ommreader& r);  // false when memory runs out
    // The records read whole before the read ended are given first; then
    // the result that ended it, every time.
    int (*next)(ommreader& r, ommrec& rec, ommwhere& at);
    void (*close)(ommreader& r);
    // Gets ready to read the one record that begins at `offset`; a result
    // below 0 when it cannot.
    int (*seek)(ommreader& r, long long offset);
};

extern const ommops OMM_CSV_OPS, OMM_JSON_OPS, OMM_XML_OPS, OMM_KVN_OPS;

struct ommreader {
    const ommops* ops;
    void* form;  // the form's own state
    FILE* chan;
    long long origin;  // where the read began in the stream; -1 when the stream cannot tell
    bool one;          // read one record, from omm_reread
    bool defer;        // records keep their numbers unread (omm_defer)
    bool over;         // the read has ended ...
    int ended;         // ... with this result
    ommstatus st;
    ommin in;
};

// A record being read.
struct ommbuild {
    ommrec* rec;  // where it is built
    ommwhere at;
    int why;  // the first fault found, OMMW_OK none
    int key;
    bool defer;  // the numbers are kept unread
};

// A record of the read begins at `offset`, line `line`; it is built in `into`.
void build_start(const ommreader& r, ommbuild& b, ommrec& into, long long offset, long line);

// A value of the record; `cut` when its text was longer than the reader keeps.
void build_set(ommbuild& b, int key, std::string_view text, bool cut);

// The text of a field of the record that lies at `at` in the record's text
// room, `size` bytes: kept there unread, as build_set keeps it when the
// record defers its numbers.
inline void build_keep(ommbuild& b, int key, size_t at, size_t size) {
    if (key == OMMK_NONE || b.why != OMMW_OK) return;
    const int why = omm_keep_at(*b.rec, key, at, size);
    if (why == OMMW_OK) return;
    b.why = why;
    b.key = key;
}

// The record is read to its end: it takes the next record number, and true
// when it is a whole element set, else it is counted among the skipped ones.
bool build_done(ommreader& r, ommbuild& b);

// Whether `offset` is where a line of the stream begins: where the readers
// of lines may begin one record again.
bool omm_line_start(FILE* chan, long long offset);

// Ends the read with `result` (OMM_END or below); for OMM_SYNTAX, with
// where and what. Returns the result that ended the read, this one unless
// it had ended before.
int omm_end(ommreader& r, int result, long line = 0, long col = 0, const char* what = "");
