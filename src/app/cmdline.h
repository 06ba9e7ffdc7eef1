#pragma once
#include <cstddef>

#include "readers/formats.h"

// What the command line asks for besides the file names: the full-screen
// program, or one command run without a screen (batch mode).
enum BatchMode : int { BATCH_NONE, BATCH_UPDATE, BATCH_RELOAD, BATCH_LIST };

// The longest range text a batch command takes, as the range prompt's buffer.
enum : size_t { BATCH_RANGE_MAX = 80 };

struct batchrun {
    BatchMode mode;
    char range[BATCH_RANGE_MAX + 1];  // as typed at the range prompt, "0-99" by default
    const bformat* format;            // the format a batch command reads; null lets the bulletin tell
    bool dry_run;                     // report, but write nothing
    char select[65] = "";             // --reload: the file of the objects wanted; empty for none
};

// Takes the command line into the four descriptors and xflag, then copies
// each name into its display name; returns what it asks for besides. The
// screen's options stand before the names; once a batch command stands
// there, options may follow the names too, and the names are at most a
// bulletin ("-": standard input) and the whole pair. A bad option ends the
// program through usage(); any other bad use, a name too long for a
// descriptor, or a file named in two roles (see role_clash) with a message
// and status 1; --help (-h) and --version (-V) print their text and end it with
// status 0.
batchrun cmdline(int argc, char** argv);
