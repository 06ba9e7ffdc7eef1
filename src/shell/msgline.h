#pragma once

// The row of the one-line messages under a prompt or over the slot grid: a
// name refused or not opened, a file not written, a bulletin line refused.
constexpr int MSG_ROW = 9;

// Writes a message from column 1 of `row` over what the row held, in the
// current attribute, and leaves the cursor at the start of the next row.
void msgline(int row, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
