#pragma once
#include <cstddef>
#include <initializer_list>

// A message for the next screen: what a FILE action did, or why it did
// nothing. The main menu's screen that follows shows it on PENDING_ROW once,
// with no key to press; then it is gone.
constexpr int PENDING_ROW = 23;

// Keeps `text` as the message, in place of one not yet shown.
void pending_set(const char* text);

// The same for a message that names files: each "%s" of `fmt` takes the
// next of the `n` names. A name too long for the row is cut on the screen
// (start and end kept around a '~'); the names share the room that the rest
// of the message leaves, so the whole message fits the row.
void pending_names(const char* fmt, const char* const* names, size_t n);
void pending_names(const char* fmt, std::initializer_list<const char*> names);

// Draws the message from column 1 of PENDING_ROW, in low intensity, and
// forgets it; draws nothing when there is none.
void pending_show();

// Forgets the message without showing it.
void pending_clear();
