#pragma once
#include <cstddef>
#include <span>

#include "engine/stale.h"
#include "readers/formats.h"

// What the command line asks for besides the file names: the full-screen
// program, or one command run without a screen (batch mode).
enum BatchMode : int { BATCH_NONE, BATCH_UPDATE, BATCH_RELOAD, BATCH_LIST };

// The longest range text a batch command takes, as the range prompt's buffer.
enum : size_t { BATCH_RANGE_MAX = 80 };

struct batchrun {
    BatchMode mode;
    char range[BATCH_RANGE_MAX + 1];      // as typed at the range prompt, "0-99" by default
    const bformat* format;                // the format a batch command reads; null lets the bulletin tell
    bool dry_run;                         // report, but write nothing
    char select[65] = "";                 // --reload: the file of the objects wanted; empty for none
    int stale_days = STALE_DAYS_DEFAULT;  // a set older than this many days is named as stale
    bool rename = false;                  // --update: slots take the bulletin's name of their object
};

// The batch commands an option goes with, as a set of bits of their modes.
constexpr unsigned with_mode(BatchMode m) { return 1u << m; }

// One option of the command line: its long name (null for a letter alone),
// its letter (0 for a long name alone), its argument as getopt takes it and
// as --help names it (null: none shown), and what --help says of it, the
// lines of the help joined by '\n'. A batch command's option asks for its
// mode (its handler is null); any other has its own handler. An option that
// goes with some batch commands only names them, and `alone` is the
// complaint when it stands without them.
struct cmdoption {
    const char* name;
    char letter;
    int has_arg;
    const char* arg;
    const char* help;
    BatchMode mode;
    void (*take)(batchrun& batch, const char* arg);
    unsigned goes_with;  // with_mode bits; 0 for an option that goes with anything
    const char* alone;
};

// The options of the command line, in the order --help tells them.
std::span<const cmdoption> cmdoptions();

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
