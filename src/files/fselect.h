#pragma once

#include "files/flist.h"

// The directory chooser: a sorted listing shown one chunk per page, 22 rows
// of 6 names, with one highlighted cursor entry. Returns the global index of
// the entry picked with Enter, -1 for Esc, -2 for an empty listing (no key
// is read then). The screen is blank when it returns. F1 and '?' show its help.
int fselect(struct flist* fl);

// Entry drawing; `pos` is a global index on the page that starts at `pg`.
void fputfield(int pos, int pg, struct flist* flptr);
void fhltext(int pos, int pg, struct flist* flptr);
void fnortext(int pos, int pg, struct flist* flptr);
// Draws a whole page: the "MORE" marks and every name in low intensity.
void fdisp(struct flist* flptr);

// Page moves; on the first or last page they act like Home.
void fpgup(int* select, int* pg, struct flist** flptr);
void fpgdn(int* select, int* pg, struct flist** flptr);
