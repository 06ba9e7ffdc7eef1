#pragma once
#include <cstdio>

#include "store/records.h"

// Writes the text dump of slots st..end (clamped to 0..99) of the name table
// snbase and the Kep table kbase to chan, one block of lines a slot. A null
// kbase writes only each slot's number and name; a null snbase writes nothing.
// With `shown` non-zero every byte of the text fields that is not printable
// ASCII is written as '?', for a stream that may be a terminal. Returns the
// number of slots written.
// listzn: list the Zenora slots; snbase, kbase: the bases of the name and Kep tables.
int listzn(const sat_name* snbase, const kepfile* kbase, int st, int end, FILE* chan, int shown = 0);
