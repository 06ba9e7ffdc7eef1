#pragma once
#include <cstdio>

#include "engine/updreport.h"
#include "readers/formats.h"
#include "readers/scratch.h"

// How UPDATE's windows ended, when no format error ended them.
enum : int {
    WINDOWS_DONE = 0,
    WINDOWS_QUIT = 1,     // a stop was asked for between windows
    WINDOWS_NOMEM = 2,    // memory ran out for the reader (a bulletin that jumps back, filed): nothing changed
    WINDOWS_EMPTY = 3,    // the bulletin holds no element set at all: nothing changed
    WINDOWS_READERR = 4,  // a read or a seek of the bulletin failed (s.readerr tells why): nothing changed
};

// The bulletin a run reads, and what its caller asks of it between windows.
struct runsource {
    FILE* chan;                         // open on the bulletin
    const bformat* format;              // the row of the format table it is read in
    bool (*stop)(void* ctx) = nullptr;  // whether to stop now (SIGTERM, SIGHUP), asked with ctx; null: never
    void* ctx = nullptr;
};

// Whether the caller of the run asks it to stop now.
bool stop_asked(const runsource& src);

// The windows of UPDATE: the bulletin of src, read from its start 100
// entries at a time, each window read into s and merged into slots lo..hi
// (already within 0..99) of the working set, both change flags set when a
// slot changed. With seed set the working set holds only placeholders: the
// range is first filled from the first window, entry by entry, as RELOAD
// fills it. The reader's notes go into s.notes (cleared first), the sets
// read and each slot's tally into rep (started by the caller). Between
// windows a stop asked for ends the loop. Returns a WINDOWS_ value or the
// format's negative error that ended the loop (its line in s.errline); the
// merges of the windows before stay.
//
// The bulletin is read once, by its format's pass: each window goes on from
// where the one before ended, and the slots are looked up by name and number
// (mergeindex). The result is that of reading every window from the start of
// the file and comparing every slot with every entry. When the pass gives
// its windows again from the first (a TEXT/AMSAT bulletin whose "#" numbers
// put a line back into a window already merged), they are merged into the
// working set as it was before the command.
int updwindows(const runsource& src, int lo, int hi, int seed, scratch& s, UpdReport& rep);

// The steps of a window read into the scratch tables, shared with the
// window loop that the tests keep as the reference.

// The entries that the reader gave in the window just read into s.
int window_sets(const scratch& s);

// Those of them that give more than a name: a name alone (a stray line read
// as a TEXT/AMSAT entry) is no element set.
int window_given(const scratch& s);

// Fills slot lo + k with scratch entry k of s, as RELOAD does, and tallies
// the seeded slots in rep. Returns whether any slot changed.
bool seed_range(int lo, int hi, const scratch& s, UpdReport& rep);
