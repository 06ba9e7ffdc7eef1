#pragma once
#include <cstddef>
#include <cstdio>

#include "readers/linein.h"

// One line of a NASA bulletin as the readers look at it.
struct tleline {
    char text[81];  // its first 80 characters, without the line feed
    size_t len;     // up to the first zero byte
    int no;         // its bulletin line number, from 1
    long long off;  // where it begins in the bulletin; -1 when not known
};

// Reads the next line of `chan` into `l`, numbering it after `*lineno`. A
// line longer than 80 characters keeps its first 80: the rest belongs to
// the same bulletin line. Returns false at end of file. Where the line
// begins is not looked for (-1).
bool readtle(FILE* chan, int* lineno, tleline& l);

// The same from a block reader, for the readers that go through a whole
// bulletin; this one tells where the line begins.
bool readtle(linein& in, int* lineno, tleline& l);

// Whether the line begins with `digit` and a blank: '1' for line 1 of an
// element set, '2' for line 2.
bool tle_is(const tleline& l, char digit);

// Whether the line holds nothing but white space.
bool tle_blank(const tleline& l);

// Whether the line is a comment: it begins with '#'.
bool tle_comment(const tleline& l);

// Whether the line ends before column 68, the end of the last field of a
// line 1 or a line 2 (a carriage return at its end not counted).
bool tle_short(const tleline& l);

// Whether a bulletin whose last line (blank lines and comments aside) is
// `last`, with `before` the line before it (null for none), ends inside an
// element set: with a line 1, or with a line 2 cut short right after its
// line 1, or with the lone "1" that begins a line 1. A text line after the
// last set (a footer) ends no set.
bool tle_ends_inside(const tleline& last, const tleline* before);

// Whether a line 1 (`digit` '1') or a line 2 ('2') keeps the layout of its
// kind: the blanks between its fields and the decimal points of its numbers
// stand in their columns, and the line reaches the end of its last field
// (column 68; the checksum of column 69 may be missing). A line cut short, as
// a download cut inside it leaves it, would give its last numbers cut or
// blank. A line whose blanks were collapsed would put every later field in
// the wrong place.
bool tle_layout(const tleline& l, char digit);

// The catalogue number of columns 3 to 7, Alpha-5 decoded; false when they
// hold none.
bool tle_catno(const tleline& l, long* id);

// Whether a line 1 and a line 2 belong to one element set: both carry a
// catalogue number, the same. (The key lines that amateur bulletins print
// in their header, "1 AAAAAU ..." and "2 AAAAA ...", carry none.)
bool tle_pair(const tleline& l1, const tleline& l2);

// The checksum of column 69: the digits of columns 1 to 68 added up, each
// '-' counting 1, modulo 10. False when the column holds another digit or
// character; a line that ends before column 69, or has a blank there, is
// not checked and passes.
bool tle_sumok(const tleline& l);
