#pragma once
#include <cstdint>

#include "store/records.h"

// The steps of the TEXT/AMSAT reader that every way of reading a bulletin
// shares: one window at a time from the start (rd_list), all windows in one
// pass (listpass), or filed by window for a bulletin whose "#" numbers jump
// back (listfile).

// The highest entry number a "#" can give.
constexpr int MAXENTRY = 32767;

// The entry numbering of one read from the start of the bulletin.
struct listcount {
    int entry;         // the entry of the last line numbered; -1 before the first
    bool header_seen;  // from then on only header lines begin entries
    int igflag;        // the "#" numbers are ignored: entries go in file order
};

void listcount_start(listcount& c, int igflag);

// Cuts a line just read at its line feed, strips its trailing white space
// and numbers it. Returns false for a line that is then empty, which belongs
// to no entry. Otherwise c.entry is the line's entry (-1: none yet), *text
// where its text begins (after a header's word or number), and *header
// whether it is a header line, one that begins with "Sat": before such a
// line is taken, the last entry of each window read is cut (list_cut).
bool list_number(listcount& c, char* line, bool* header, char** text);

// An entry whose element set is incomplete loses its " Ele Set " suffix;
// done to the last entry of a window at every header line and at the end.
void list_cut(sat_name& sn, uint16_t mask);

// Reads one line of an entry from its text on into the entry's records and mask.
void list_parse(char* line, char* text, sat_name& sn, kepfile& kp, uint16_t& mask);
