#pragma once
#include <cstdio>

#include "readers/linein.h"
#include "readers/scratch.h"
#include "readers/textline.h"
#include "store/records.h"

// A TEXT/AMSAT bulletin read once for all the windows of UPDATE: each call
// reads on from where the last one stopped and fills the next window exactly
// as rd_list fills it from the start of the file, as long as the entries
// come in the order of their windows. Memory does not grow with the
// bulletin. A "#" number may put a line back into a window already read;
// then only a read that files every line under its window (textfiled) can
// give what rd_list gives.
struct textpass {
    linein in;
    textcount count;
    int win;   // the window being read: entries 100 * win to 100 * win + 99
    int last;  // its slot that received the latest line, -1 none
    // What the open block's slot held before it, should it prove no entry.
    slotsave saved;
    // A block of a later window is read into a record of its own, over the
    // slot as the next window will find it; the window ends once the block
    // proves an entry, which then waits for its window.
    bool ahead;    // the open block is such a block
    bool waiting;  // the entry `aentry` waits
    int aentry;
    sat_name asn;
    kepfile akep;
    uint16_t amask;
    bool held;  // `line` is read and numbered: the line after the entry that waits
    char line[LINEIN_MAX + 1];
    char* text;
    bool header;
    bool begins;
};

// What textpass_next read.
enum : int {
    TEXTPASS_LAST = 0,  // the bulletin's last window
    TEXTPASS_MORE = 1,  // a window; more follow
    TEXTPASS_BACK = 2,  // a line belongs to a window already read
};

// Starts at the stream's current position with window 0; igflag and elflag
// are those of the scratch that rd_list would read with.
void textpass_start(textpass& p, FILE* chan, int igflag, int elflag);

// Reads the window p.win into the scratch tables and masks of s (the masks
// cleared first; the caller has reset the tables to placeholders), and moves
// on to the next window. After TEXTPASS_BACK the window's contents are of no
// use.
int textpass_next(textpass& p, scratch& s);
