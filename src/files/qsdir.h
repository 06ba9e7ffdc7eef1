#pragma once

#include "files/flist.h"

// The partition stack of the listing sort: pairs of indices (l, r), the left
// bound first. `lrstack` is the block (null while no sort runs), `lrptr` the
// next free value.
extern int* lrstack;
extern int* lrptr;

// Makes an empty stack for sorting `count` entries (as many pairs as count
// has bits), releasing the old one; 0 only releases. Returns 0, or -1 when
// the block cannot be allocated.
int stackemp(int count);
// Pushes a range; returns the number of values on the stack after it.
int pushlr(int l, int r);
// Pops a range into *l and *r; returns the number of values left, or -1
// (bounds untouched) when the stack was empty.
int poplr(int* l, int* r);

// Index, out of l, (l + r) / 2 and r, of the entry whose name is the median.
int qsmedian(struct flist* base, int l, int r);
// Sorts the whole chain in place by name (flcmp), without recursion. When
// the stack cannot be allocated the listing stays unsorted. When the sort
// made a stack, *peak (if given) receives the most values it held: how deep
// the sort went; otherwise *peak is left as it was.
void qsdir(struct flist* base, int* peak = nullptr);
