#pragma once
#include <cstddef>
#include <cstdio>

#include "engine/picklist.h"

// A select file: the objects wanted, one a line, each a catalogue number
// (Alpha-5 too) or a name as the bulletin gives it; blank lines and lines
// beginning with "#" say nothing. Each is found in a pick list as the newest
// set of that object.

// The longest text of a line that is kept; the rest of a longer line is left out.
constexpr size_t SELECT_TEXT_MAX = 40;
// The largest select file read: far more lines than a range has slots.
constexpr long SELECT_FILE_MAX = 1L << 20;

struct selectwant {
    char text[SELECT_TEXT_MAX + 1];  // the line, without its trailing white space
    bool number;                     // a catalogue number, else a name
    long id;                         // the number's value
};

// The lines of a select file, read from the stream to its end. It owns its
// memory, which goes with it.
struct selectfile {
    selectwant* want = nullptr;
    size_t n = 0;
    size_t cap = 0;

    selectfile() = default;
    selectfile(const selectfile&) = delete;
    selectfile& operator=(const selectfile&) = delete;
    ~selectfile();
};

// Reads the wanted objects of the stream into f. Returns 0, or -1 on a read
// error or when memory runs out (errno tells).
int select_read(selectfile& f, FILE* chan);

// Where one wanted object was found.
struct selectfound {
    int row;      // the row of its newest set, -1 when the bulletin lacks it
    int objects;  // a name: how many objects (catalogue numbers) the bulletin gives it
    bool again;   // an earlier line wants the same object: it is taken once
};

// Finds each wanted object of f in pl: found[i] for f.want[i]. A number
// finds the sets of that catalogue number; a name, the sets whose name, case
// and trailing blanks ignored, is the wanted one as a slot would hold it
// (its first 15 characters). Of those the newest set wins, the first in the
// bulletin among equal epochs.
void select_match(const picklist& pl, const selectfile& f, selectfound* found);

// The fixed slots of a select file's lines in the range lo..hi (lo > hi for
// none): the k-th line that repeats no earlier one (the same number, or the
// same name as the match compares it) goes to slot lo + k, whatever the
// day's bulletin holds, so that an object missing one day moves no other.
// slot[i] is -1 for a line past the range's last slot; a line that repeats
// an earlier one has repeat[i] non-zero and the earlier line's slot. Returns how
// many slots the lines take.
int select_slots(const selectfile& f, int lo, int hi, int* slot, char* repeat);
