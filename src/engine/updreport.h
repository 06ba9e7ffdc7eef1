#pragma once
#include <cstddef>
#include <cstdint>

#include "readers/bnotes.h"
#include "store/records.h"

// What the last UPDATE or RELOAD did to each slot and in all, kept for the
// summary line and for anything that reports a run slot by slot.

enum SlotOutcome : unsigned char {
    SLOT_OUTSIDE,      // not in the command's range
    SLOT_SKIPPED,      // empty, beginning with "." or a placeholder: never paired
    SLOT_NOT_FOUND,    // no bulletin entry paired with it
    SLOT_OLDER_KEPT,   // only entries older than its epoch: it kept its elements
    SLOT_UNCHANGED,    // paired once; it already held what the entry gave
    SLOT_UPDATED,      // changed by one pairing, filled by seeding or by RELOAD
    SLOT_CONFLICTING,  // two pairings with it gave different bytes
    SLOT_PLACEHOLDER,  // RELOAD: the bulletin ran out; it now holds a placeholder
};

struct SlotReport {
    SlotOutcome outcome;
    double old_epoch;  // its epoch before the command
    // The merge's tally over every window of an UPDATE.
    bool id_read;   // id holds the slot's catalogue number for this command
    long id;        // as the merge reads it, -1 for none
    int pairings;   // entries that paired with it
    bool changed;   // a pairing changed a byte of it
    bool conflict;  // the pairings disagreed: see merge_pair
    // The object of its first pairing: the entry's catalogue number, 0 for
    // an entry without one.
    long object;
    bool objects;          // entries of two objects paired with it (or were refused as older)
    bool has_newest;       // a set of elements paired with it
    double newest;         // ... the newest one's epoch
    bool tie;              // ... and two different sets of that epoch paired
    bool fields_again;     // an entry without elements changed it after another pairing
    bool older;            // an entry older than the slot was refused
    double refused_epoch;  // ... the newest such entry's epoch
    bool seeded;           // filled from a bulletin entry because there was no name file
    bool skipped;
    bool renamed;            // paired by number with an entry that gives another name
    char bulletin_name[16];  // ... that name, stripped and terminated
};

enum RunCommand : int { RUN_NONE, RUN_UPDATE, RUN_RELOAD };

struct UpdReport {
    RunCommand command;
    int end;     // UPDATE: how its windows ended, a WINDOWS_ value or the NASA reader's negative error
    int lo, hi;  // the slots of the range; lo > hi when it holds none
    long sets;   // the bulletin's entries
    long given;  // UPDATE: entries read that gave more than a name; none: no element set
    // Slots of the range by outcome (UPDATE; RELOAD: `updated`, those that received an entry).
    int updated, unchanged, older_kept, conflicting, not_found, skipped;
    bnotes notes;  // what the reader passed over or doubted
    int stale;     // UPDATE on the screen: slots of the range whose set is stale (engine/stale.h)
    SlotReport slot[NSLOTS];
};

// Starts the report of a command on slots lo..hi (within 0..99, lo > hi for
// none) of the Kep table k: every tally cleared, every old epoch taken.
void report_start(UpdReport& rep, RunCommand command, int lo, int hi, const kepfile* k);

// UPDATE: gives every slot of the range its outcome from the merge's tally,
// and counts them. After a format error, when nothing was read, no slot has
// one: none was looked for.
void report_update(UpdReport& rep);

// RELOAD from a bulletin of `sets` entries: slot lo + k received scratch
// entry k, one that the reader gave (a mask not 0 in masks[k]), or else
// holds a placeholder.
void report_reload(UpdReport& rep, const uint16_t* masks, long sets);

// The colour mark a slot's tally gives: ATTR_CONFLICT when two pairings gave
// it different bytes, else ATTR_BRIGHT when it changed (or was seeded), else
// ATTR_NORMAL. A set listed twice is no conflict.
int slot_mark(const SlotReport& st);

// The summary line of the report, terminated, in `out`, followed by the
// reader's notes ("; 3 sets with bad checksums (first at bulletin line
// 1234)", see fmtnotes). An UPDATE with stale slots counts them last
// ("3 stale"). With `width` above 0 the line is made to fit that
// many columns: counts of 0 are left out, then "sets read" becomes "read";
// a clause of the notes that still does not fit is left out (see
// notes_text), then the text is cut. Returns its length.
size_t summary_text(const UpdReport& rep, char* out, size_t size, int width);

// The clauses of the reader's notes that summary_text of that width leaves
// out, in brief words when the full ones are wider than `width` columns,
// and cut to `width` when even those are; an empty text when it leaves out
// none.
// Returns its length.
size_t notes_text(const UpdReport& rep, char* out, size_t size, int width);
