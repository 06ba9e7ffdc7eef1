#pragma once
#include <cstdio>

#include "readers/bnotes.h"
#include "readers/tleline.h"

// Finds the element sets of a NASA bulletin by their lines, not by counting
// lines: a set is a line 1 followed by a line 2 of the same catalogue
// number, both keeping the column layout of their kind, with blank lines and
// comments ('#' first) anywhere between. The text line right before a line 1
// (blank lines and comments aside) comes with the set as its possible name;
// the reader decides whether the bulletin names its sets. Every other line
// that is not blank (a comment, a header, the lines of a broken set, a stray
// line) is skipped and counted in `pending`, which the reader takes over as
// it sees fit.
struct tleset {
    bool named;  // `name` holds the text line before line 1
    tleline name;
    tleline l1;
    tleline l2;
};

struct tlescan {
    linein in;
    int lineno;    // bulletin line number of the last line read
    bool hascand;  // a text line waits: a name if a line 1 follows
    tleline cand;
    bool hasl1;    // a line 1 waits for its line 2
    bool l1named;  // ... and the text line before it
    tleline l1;
    bool setline;    // a line 1 or line 2 was seen: without one, nothing was refused as a set
    int fault;       // why the first line was refused, as the reader's error (-1 ... -4); 0 none
    int faultline;   // that line: where a line 1 or line 2 was expected, or a line 1 left without its line 2
    bnotes pending;  // lines skipped since the reader last took them
};

// Starts a scan at the stream's current position.
void tlescan_start(tlescan& s, FILE* chan);

// Ends a scan: the stream stands right after the last line the scan read.
void tlescan_stop(tlescan& s);

// The next element set of the bulletin; false at end of file.
bool tlescan_next(tlescan& s, tleset& out);
