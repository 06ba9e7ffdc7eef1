#pragma once

// The row of the one-line messages under a prompt or over the slot grid: a
// name refused or not opened, a file not written, a bulletin line refused.
constexpr int MSG_ROW = 9;

// Writes a message from column 1 of `row` over what the row held, in the
// current attribute, and leaves the cursor at the start of the next row. A
// message longer than the row is cut at column 80; it never wraps.
void msgline(int row, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// The same for a message that names a file: `before`, the name and `after`.
// A name too long for the row is cut on the screen (start and end kept
// around a '~'), so that the rest of the message still shows.
void msgname(int row, const char* before, const char* name, const char* after);
