#pragma once

// The steps of a save, in their order, for the tests that stop a save (or
// kill the process) after each of them and then look at what a fresh start
// finds. The program itself never sets a hook.
enum save_step : int {
    STEP_LOCKED = 1,       // the directories are locked, leftovers of killed saves settled
    STEP_CHECKED,          // every file tested and unchanged since it was seen
    STEP_NEW_SYNCED,       // a new version is written and synced (index: the part, fd: the file)
    STEP_PREPARED,         // every new version complete; the files are checked once more next
    STEP_BACKUP_READY,     // a NAME~ to be is under a hidden name (index: the part)
    STEP_LINKED,           // a new version has its hidden name (index: the part)
    STEP_HIDDEN_SYNCED,    // the hidden names, and those of the old versions, are synced
    STEP_ROLLBACK_SYNCED,  // the old bytes of the files written in place are kept
    STEP_IN_PLACE_BLOCK,   // one block written in place (index: the part)
    STEP_IN_PLACE_SYNCED,  // a file written in place is synced (index: the part, fd: the file)
    STEP_COMMIT_SYNCED,    // the commit record is synced: from here the save is finished, not undone
    STEP_RENAMED,          // one rename of the commit record done (index: its number)
    STEP_RENAMES_SYNCED,   // the directories hold the renames
    STEP_ROLLBACK_REMOVED,
    STEP_DONE,  // the commit record is removed
};

using step_hook = void (*)(int step, int index, int fd);

// Null: no hook.
void set_step_hook(step_hook hook);

// Tells the hook, if one is set, that the save has just done `step`.
void step_done(int step, int index = 0, int fd = -1);
