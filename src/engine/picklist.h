#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/updwindows.h"
#include "readers/scratch.h"
#include "store/records.h"

// The pick list of PICK: every element set of a bulletin, in bulletin order,
// as much of it as the list shows and filters on, with where the set begins
// in the bulletin; the sets themselves are read again when the picks are
// copied. No screen: the pick screen and the batch RELOAD of a select file
// work on it.

// The longest name the list keeps of a set, the longest a NASA name line
// writes.
constexpr int PICK_NAME_MAX = 24;

// One set of the bulletin.
struct pickrow {
    long long offset;  // where it begins in the bulletin: a NASA set's line 1, a TEXT/AMSAT entry's first line
    double epoch;      // its epoch as a day number, when dated
    long id;           // its catalogue number (Alpha-5 decoded), -1 for none
    int16_t pick;      // its place among the picks, -1 when not picked
    int8_t slot;       // the first slot of the working set that holds its object, -1 none
    bool dated;        // it gave an epoch
    bool named;        // it gave a name (a NASA two-line set has none)
    char name[PICK_NAME_MAX +
              1];   // as the bulletin writes it, the slot takes its first 15; terminated, zero bytes after it
    char catno[8];  // its catalogue number as written (Alpha-5 too), terminated
};
static_assert(sizeof(pickrow) <= 64, "the list keeps little of a set");

// The longest filter text.
constexpr int PICK_FILTER_MAX = 24;

// It owns the memory of its rows, which goes with it.
struct picklist {
    const bformat* format = nullptr;  // the format the bulletin is read in
    int slots = 0;                    // how many picks the range takes, at most 100
    pickrow* rows = nullptr;          // the bulletin's sets
    size_t nrows = 0;
    size_t cap = 0;
    int* shown = nullptr;  // the rows that pass the filter, in bulletin order
    size_t nshown = 0;
    int picks[NSLOTS] = {};  // the rows picked, in pick order
    int npicks = 0;
    char filter[PICK_FILTER_MAX + 1] = "";

    picklist() = default;
    picklist(const picklist&) = delete;
    picklist& operator=(const picklist&) = delete;
    ~picklist();
};

// How a read of the list or of the picks ended, besides the format's
// negative errors. They are the values the formats' reads give.
enum : int {
    PICK_OK = SETS_OK,
    PICK_QUIT = SETS_STOPPED,           // a stop was asked for
    PICK_NOMEM = SETS_NOMEM,            // not enough memory for the list
    PICK_UNSEEKABLE = SETS_UNSEEKABLE,  // the bulletin cannot be read again from a place (a pipe)
    PICK_CHANGED = SETS_CHANGED,        // a set read again is not the one listed: the bulletin changed
    PICK_READERR = SETS_READERR,        // a read or a seek of the bulletin failed (s.readerr tells why)
};

// The name slot r's set receives: the first 15 characters of its name,
// zero bytes after them.
void pick_slotname(const pickrow& r, char (&out)[sizeof sat_name::name]);

// Reads every set of the bulletin of src (from its start) into pl, whose range takes `slots` picks; the filter is empty
// and every row shown, nothing picked. A TEXT/AMSAT bulletin's entries are
// taken in file order, whatever their "#" numbers. The reader's notes go to
// s.notes; s's tables are used for the read. Returns PICK_OK, another PICK_
// value, or the format's negative error (its line in s.errline).
int picklist_read(picklist& pl, const runsource& src, int slots, scratch& s);

// Gives each row the first slot of the name table sn whose catalogue number
// is the row's.
void picklist_slots(picklist& pl, const sat_name* sn);

// Whether a row passes a filter of n characters: its name contains it,
// case ignored, or its catalogue number begins with it, case and leading
// zeros ignored, as written, in digits or in its Alpha-5 form. Every row
// passes an empty filter.
bool pick_matches(const pickrow& r, const char* filter, size_t n);

// Sets the filter text (cut at PICK_FILTER_MAX) and the rows it shows.
void pick_setfilter(picklist& pl, const char* text);

// What pick_toggle did.
enum : int { PICK_ADDED, PICK_REMOVED, PICK_FULL, PICK_SWAPPED };

// Picks row `row`, or unpicks it when it is picked (the later picks move up
// one place). Where another set of the same object (catalogue number, or
// name for sets without one) is picked, row takes its place among the picks
// instead: PICK_SWAPPED, so no object is picked twice. PICK_FULL, and nothing
// changes, when the picks fill the range.
int pick_toggle(picklist& pl, int row);

// Reads the sets of the n rows `rows` (at most 100) again from the bulletin
// of src, each from where it begins, into entries 0, 1, ... of out as
// RELOAD's read gives them (the rest of out placeholders, with masks of 0).
// Returns PICK_OK, or PICK_READERR (out.readerr telling why) or PICK_CHANGED
// with out of no use.
int pick_reread(const picklist& pl, const int* rows, int n, const runsource& src, scratch& out);

// What a copy of the picks did.
struct pickdone {
    int lo;       // the first slot
    int count;    // sets copied into lo, lo + 1, ...
    int doubles;  // of those, sets whose object stands in another slot too
};

// Copies entries 0 .. n - 1 of s, whole, into slots lo, lo + 1, ... of the
// working set (not past slot 99), the other slots as they were; sets both
// change flags when anything was copied.
pickdone pick_into(int lo, const scratch& s, int n);

// The summary of a copy, "3 sets picked into slots 10-12", then how many
// stand in another slot too, terminated. Returns its length.
size_t pick_summary(const pickdone& d, char* out, size_t size);
