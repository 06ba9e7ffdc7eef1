#pragma once
#include <cstdio>

#include "readers/linein.h"
#include "readers/listline.h"
#include "readers/scratch.h"
#include "store/records.h"

// A TEXT/AMSAT bulletin read once for all the windows of UPDATE: each call
// reads on from where the last one stopped and fills the next window exactly
// as rd_list fills it from the start of the file, as long as the entries
// come in the order of their windows. Memory does not grow with the
// bulletin. A "#" number may put a line back into a window already read;
// then only a read that files every line under its window (listfile) can
// give what rd_list gives.
struct listpass {
    linein in;
    listcount count;
    int win;    // the window being read: entries 100 * win to 100 * win + 99
    int last;   // its slot that received the latest line, -1 none
    bool held;  // `line` is read and numbered, and belongs to a later window
    char line[LINEIN_MAX + 1];
    char* text;
};

// What listpass_next read.
enum : int {
    LISTPASS_LAST = 0,  // the bulletin's last window
    LISTPASS_MORE = 1,  // a window; more follow
    LISTPASS_BACK = 2,  // a line belongs to a window already read
};

// Starts at the stream's current position with window 0; with igflag set
// the "#" numbers are ignored, as rd_list ignores them.
void listpass_start(listpass& p, FILE* chan, int igflag);

// Reads the window p.win into the scratch tables and masks of s (the masks
// cleared first; the caller has reset the tables to placeholders), and moves
// on to the next window. After LISTPASS_BACK the window's contents are of no
// use.
int listpass_next(listpass& p, scratch& s);
