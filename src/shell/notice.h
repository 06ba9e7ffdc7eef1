#pragma once
#include <cstddef>
#include <initializer_list>

#include "platform/console.h"

// A message for the next screen: what a FILE action did, or why it did
// nothing, or what the start settled. The main menu's screen that follows
// shows it on NOTICE_ROW once, with no key to press; then it is gone.
constexpr int NOTICE_ROW = 23;

struct notice {
    // Longer than the row, so a fixed text that does not fit still cuts at column 80.
    char text[2 * SCR_COLS + 1] = "";
};

// The message `text`.
notice notice_text(const char* text);

// A message that names files: each "%s" of `fmt` takes the next of the `n`
// names. A name too long for the row is cut on the screen (start and end
// kept around a '~'); the names share the room that the rest of the message
// leaves, so the whole message fits the row.
notice notice_names(const char* fmt, const char* const* names, size_t n);
notice notice_names(const char* fmt, std::initializer_list<const char*> names);

// Draws the message from column 1 of NOTICE_ROW, in low intensity, and
// forgets it; draws nothing when there is none.
void notice_show(notice& n);
