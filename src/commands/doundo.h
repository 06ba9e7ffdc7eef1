#pragma once
#include "commands/session.h"

// The key of the main menu that undoes the last command that changed the
// working set; no item begins with it.
constexpr char UNDO_KEY = 'Z';

// Around each command of the main menu: `before` takes the working set and
// the pair as the command finds them; after it, a change becomes a step that
// undo can take back, named by what the command left in s.did or else by
// its label.
void undo_before(session& s, undo_step& before);
void undo_after(session& s, undo_step& before, const char* label);

// Takes the newest step back ("Undid CLEAR of slots 0-99" on the next main
// menu), or tells that there is none.
void doundo(session& s);
