#pragma once
#include <cstddef>
#include <cstdio>

#include "readers/scratch.h"

// What every bulletin format does, so that the runs of UPDATE, RELOAD and
// PICK read any format the same way: a format is one set of these functions
// (readers/nasaformat.h, readers/textformat.h) and one row of the format
// table (readers/formats.h).

// How well a bulletin's first lines show a format.
enum : int {
    SCORE_NO = 0,        // they are not of this format
    SCORE_FALLBACK = 1,  // nothing shows it, nor any other: read as this
    SCORE_SHOWN = 2,     // they show it
};

// What a window of a one-pass read gave, besides the format's own negative
// errors (their line in s.errline).
enum : int {
    PASS_LAST = 0,     // the bulletin's last window
    PASS_MORE = 1,     // a window; more follow
    PASS_AGAIN = 2,    // the windows given so far are void: the next call gives window 0 again
    PASS_NOMEM = 3,    // memory ran out: the windows given so far are void, and the pass ends
    PASS_READERR = 4,  // the bulletin could not be read again from its start: the same, and s.readerr tells why
};

// How listing the sets for PICK, or reading one again, ended, besides the
// format's own negative errors (their line in s.errline).
enum : int {
    SETS_OK = 0,
    SETS_STOPPED = 1,     // a stop was asked for
    SETS_NOMEM = 2,       // memory ran out
    SETS_UNSEEKABLE = 3,  // the bulletin cannot be read again from a place (a pipe)
    SETS_CHANGED = 4,     // no set, or another, where a set was listed
    SETS_READERR = 5,     // a read or a seek of the bulletin failed (s.readerr tells why)
};

// Where a format lists the sets of a bulletin, and whether it is to stop.
struct setsink {
    void* ctx;
    // Takes the set that entry k of s holds, which begins at `offset` in the
    // bulletin; false when memory runs out.
    bool (*take)(void* ctx, const scratch& s, int k, long long offset);
    // Whether to stop now; null: never. Asked between sets now and then.
    bool (*stop)(void* ctx);
    // Takes the set as take does, with its name as the bulletin writes it
    // (terminated, trailing blanks dropped), which entry k holds cut to a
    // slot's width; null: take is called instead. A format that keeps no
    // longer name calls take.
    bool (*take_named)(void* ctx, const scratch& s, int k, long long offset, const char* name) = nullptr;
};

// Gives the set to the sink, with its whole name where the sink takes one
// and the format has it (name null: none).
bool sink_take(const setsink& sink, const scratch& s, int k, long long offset, const char* name);

// Whether a bulletin entry with catalogue number `id` may pair with a slot
// of the run: false only when it surely pairs with none.
struct pairfilter {
    bool (*may_pair)(const void* ctx, long id);
    const void* ctx;
};

struct formatops {
    // How well the bulletin's lines from the stream's position show the
    // format, a SCORE_ value; the stream is rewound afterwards.
    int (*recognise)(FILE* chan);

    // Reads window off (entries off .. off + 99) into the scratch tables and
    // masks of s from the stream's position, its start: 1 when entries follow
    // the window, 0 when none do, or the format's negative error.
    int (*read_window)(FILE* chan, scratch& s, int off);

    // The whole bulletin read once, window after window, from the stream's
    // position: pass_open gives the format's own reader for one run (null when
    // memory runs out; it may be the format's one reader, for one run at a
    // time), with the flags of s (igflag, elflag) for the run;
    // pass_next reads the next window into s as read_window would read it
    // (the caller resets the tables first) and gives a PASS_ value or the
    // format's negative error; pass_close ends the run.
    void* (*pass_open)(FILE* chan, const scratch& s);
    int (*pass_next)(void* pass, scratch& s);
    void (*pass_close)(void* pass);
    // Completes entry k of the window that pass_next just read where it left
    // the entry's numbers for later, for the entries that meet a slot; null
    // when a window comes whole. False when the numbers read show that the
    // entry is no set after all: its slot of the tables and its mask are
    // cleared, and it is counted in the notes as the format counts what it
    // skips.
    bool (*pass_finish)(void* pass, int k);
    // Tells the pass, once the first window is merged, which entries may
    // meet a slot: one that surely meets none may be given only counted (a
    // mask without the name and the id, so that it pairs with none) and is
    // completed by pass_finish. Null when the format gives every entry whole.
    void (*pass_filter)(void* pass, const pairfilter& filter);

    // Lists every set of the bulletin from the stream's position into `sink`,
    // in bulletin order, each read as RELOAD i reads it (the tables of s are
    // used for the read, its notes take what the reader passed over).
    // Returns a SETS_ value or the format's negative error.
    int (*list_sets)(FILE* chan, scratch& s, const setsink& sink);

    // Reads the set that begins at `offset` again into entry 0 of s, as
    // RELOAD's read gives it (the caller resets the tables and sets the
    // flags). Returns SETS_OK, SETS_READERR or SETS_CHANGED.
    int (*read_set)(FILE* chan, long long offset, scratch& s);

    // Whether the bulletin ends inside a set or entry, as a download cut
    // short leaves it; the stream is left anywhere, and a seek or read that
    // failed sets *why (an errno value). Null: the format cannot tell.
    bool (*ends_inside)(FILE* chan, int* why);

    // The message of the format's own negative error err, met by the read of
    // s, for the bulletin shown as `name`, terminated, in out; false when err
    // is not one the format words itself (its line is then told with a
    // reader's words).
    bool (*fault)(int err, const scratch& s, const char* name, char* out, size_t size);

    // Every set gives a name text, an id and an epoch (the name may be a
    // placeholder that no name line gave).
    bool whole_sets;
    // A set read again from its offset gives its name again; when not, the
    // name that the list read stays the set's.
    bool rereads_names;
    // A fault of the bulletin shows only once the reader reaches it (a
    // record cut short at the end): a run that meets one puts back whatever
    // it changed, so that the bulletin is taken whole or not at all.
    bool faults_at_end;
};

// read_set for a format whose window read from a set's offset gives that
// set first.
int read_set_by_window(FILE* chan, long long offset, scratch& s, int (*read_window)(FILE*, scratch&, int));
