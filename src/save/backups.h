#pragma once
#include <string>

// The files whose NAME~ this run has already made (or tried to make), by the
// absolute path of the file a save replaces. NAME~ is the file as the run
// first found it: a later save of the same file, after a FILE OPEN of
// another pair and back too, leaves NAME~ alone.
bool backup_done(const std::string& path);
void backup_note(const std::string& path);
// A new run: no file backed up.
void backups_forget();
