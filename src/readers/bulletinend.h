#pragma once
#include <cstdio>

// How a bulletin ends: whether its download stopped inside a set. Only the
// last lines tell, so only the end of the file is read, and the stream is
// left there. A stream that cannot seek is taken as whole; a seek or a read
// that fails gives its reason (an errno value) in *why.

// A NASA bulletin ends inside a set when its last line (blank lines and
// comments aside) is a line 1, or a line 2 cut short after its line 1 (see
// tle_ends_inside). A footer line after the last set is no cut, nor a last
// line that is whole but has no line end.
bool nasa_ends_inside(FILE* chan, int* why);

// A TEXT/AMSAT bulletin ends inside its last block when its last line has no
// line end and is a keyword line cut short: a keyword without its value, or
// a block that does not end with the keyword the block before it ends with
// (its last lines lost, or the last one cut before its colon). A whole last
// line without line end, or a footer line after a whole block, is no cut.
bool text_ends_inside(FILE* chan, int* why);
