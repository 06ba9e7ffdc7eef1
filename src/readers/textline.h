#pragma once
#include <cstdint>

#include "readers/bnotes.h"
#include "readers/scratch.h"
#include "store/records.h"

// The steps of the TEXT/AMSAT reader that every way of reading a bulletin
// shares: one window at a time from the start (rd_list), all windows in one
// pass (textpass), or filed by window for a bulletin whose "#" numbers jump
// back (textfiled).

// The highest entry number a "#" can give.
constexpr int MAXENTRY = 32767;

// Entries come in blocks of lines: a header line (one that begins with
// "Sat") begins a block, and so do "/EX" (the end of a mailed bulletin) and,
// before the bulletin's first header, a line that does not begin with white
// space. A block is an entry when it gives an epoch or an element, or, but
// for RELOAD (elflag), when it begins with a header and gives any field but
// its name (a mode, say, for UPDATE to copy). Any other block (a mail
// header's lines, a note, a sign-off) takes no number and no slot, and its
// lines are passed over (counted). Which a block is shows at its end, so a
// reader stores a block's lines as they come and undoes them when it was
// none.

// What ended before a line, or with the last line of the bulletin.
enum : int {
    BLOCK_NONE,     // nothing
    BLOCK_ENTRY,    // the entry numbered `entry`, complete
    BLOCK_SKIPPED,  // the block that was to be entry `entry` gave no epoch or element: it is undone
};

struct textend {
    int what;
    int entry;
    bool begins;     // the line begins a block (the one now open)
    bnotes skipped;  // lines passed over: those of a block that was no entry, or a line before the first block
};

// The entry numbering of one read from the start of the bulletin.
struct textcount {
    int entry;         // the open block's number; -1 before the first block
    int last;          // the number of the last block that was an entry, -1 none
    bool header_seen;  // from then on only header lines begin blocks
    int igflag;        // the "#" numbers are ignored: entries go in file order
    int elflag;        // RELOAD: only an epoch or an element makes a block an entry
    int lineno;        // the bulletin line of the line just read, from 1
    bool midline;      // the line just read is the first part of a longer one
    bool open;         // a block is open
    bool headed;       // ... and it began with a header line
    uint16_t gave;     // the fields its lines gave
    int lines;         // its lines
    int firstline;     // the first of them
};

void textcount_start(textcount& c, int igflag, int elflag);

// Cuts a line just read at its line feed, strips its trailing white space
// and numbers it. Returns false for a line that is then empty, which belongs
// to no entry. Otherwise `*end` tells what ended before the line, c.entry is
// the line's block (-1: none yet, and the line is passed over), *text where
// its text begins (after a header's word or number), and *header whether it
// is a header line: before such a line is taken, the last entry of each
// window read is cut (text_cut).
bool text_number(textcount& c, char* line, bool* header, char** text, textend* end);

// What ended with the bulletin's last line, once it has been read.
void text_finish(textcount& c, textend* end);

// The fields that a line of the open block gave, as text_parse returns them.
void text_gave(textcount& c, uint16_t bits);

// The entry whose window counts the lines passed over that `end` just told:
// the entry before them (entry 0 when none is), so that every line is counted
// once, by one window.
int text_owner(const textcount& c);

// An entry whose element set is incomplete loses its " Ele Set " suffix;
// done to the last entry of a window at every header line and at the end.
void text_cut(sat_name& sn, uint16_t mask);

// Reads one line of an entry from its text on into the entry's records.
// Returns the field-presence bits the line gave.
uint16_t text_parse(char* line, char* text, sat_name& sn, kepfile& kp);

// A window's slot as it was before the open block, and the window's latest
// slot then, to be put back should the block prove no entry.
struct slotsave {
    sat_name sn{};
    kepfile kep{};
    uint16_t mask = 0;
    int last = -1;
};

// A line of the open block, read into slot k of s: when it begins the block
// the slot is first kept in `saved`; `last` becomes k, and the block's fields
// are tallied in c.
void text_take(textcount& c, char* line, char* text, bool begins, scratch& s, int k, int& last, slotsave& saved);

// The open block of slot k proved no entry: the slot and `last` as they were.
void text_undo(scratch& s, int k, int& last, const slotsave& saved);
