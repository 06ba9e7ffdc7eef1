#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "save/seen.h"
#include "store/snapshot.h"

// How many commands back undo reaches; a step is about 22 KB.
constexpr size_t UNDO_STEPS = 128;

// What one descriptor of the pair was before a command: its names, what this
// run last saw of the file and the bytes after its records, so that undoing
// an OPEN of another pair brings the old pair back whole.
struct undo_file {
    char dname[65];
    char name[65];
    file_seen seen;
    std::vector<uint8_t> tail;
};

// The working set and the pair's descriptors as a command found them, and
// what the command did, as undo tells it ("CLEAR of slots 0-99").
struct undo_step {
    workset_snapshot set;
    undo_file sfile, kfile;
    // The slots are those the files held (a step taken with memory as the
    // files hold it has them only once read again).
    bool loaded;
    char what[160];
};

// Takes the working set and the pair's descriptors into `step`.
void undo_take(undo_step& step);

// Whether the working set or the pair's names now differ from what `before`
// took in a way undo can put back: a change in memory that is due to be
// saved, or another pair. A load alone, or a save of the same slots, is none.
// Where `before` was taken with memory as the files hold them, the files are
// read again into it, so that undo puts those slots back; the working set and
// its descriptors are left as the command left them.
bool undo_changed(undo_step& before);

// Puts the working set and the pair's descriptors back as `step` holds them.
// Slots that are as the files hold them are due to be saved no more; others
// are due to be saved (files that cannot be read leave the step's flags).
void undo_put_back(const undo_step& step);

// The steps that can be undone, the newest last; the oldest are dropped
// beyond UNDO_STEPS.
class undo_history {
public:
    void push(const undo_step& step);
    // Takes the newest step off into `step`; false when there is none.
    bool pop(undo_step& step);
    size_t size() const { return steps.size(); }

private:
    std::deque<undo_step> steps;
};
