#pragma once
#include <cstdio>

// The bulletin formats of the format menu (dtmenu): NASA two- or three-line
// element sets, TEXT/AMSAT keyword entries (or a listing written by LIST).
enum : int { FORMAT_NASA = 1, FORMAT_TEXT = 2 };

// The format (FORMAT_NASA or FORMAT_TEXT) that a bulletin's own lines show,
// read from the stream's current position until they tell: a line 1 followed
// by its line 2, both in the column layout of their kind, means NASA; a
// "Satellite:" or "Catalog number:" keyword, or a listing's "Sat #N  Name:"
// header, means TEXT/AMSAT; a bulletin that shows neither counts as NASA.
// The stream is rewound afterwards.
int bulletin_format(FILE* chan);
