#pragma once

// Longest file name the program keeps (the descriptor's `name` holds 64).
constexpr int FNAME_MAX = 64;

// Asks for a file name under the header: "Enter <tstr> file name:" with the
// default in `text` (size `len`) to edit. A pattern, or a path without a file
// name, lists the matching files in the directory chooser and the pick
// replaces the pattern's file part. The text as typed is stored in `wcstr`
// (65 chars, or null). A name longer than FNAME_MAX is refused and asked for
// again. Returns 0 with the file name in `text`, -1 when the user gave up with
// Esc, -2 when the chooser's index lies outside the listing.
int getfname(const char* tstr, char* wcstr, char* text, int len);
