#pragma once
#include <cstddef>

#include "store/records.h"

// What the dump and the viewer print of a slot besides its numbers.

// A slot's text fields, each cut at the end of its record field (a field
// read from a file may fill it without a terminator) and terminated.
struct slot_texts {
    char name[sizeof(sat_name::name) + 1];
    char sid[sizeof(sat_name::sid) + 1];
    char mode[sizeof(kepfile::mode) + 1];
    char freq[sizeof(kepfile::freq) + 1];
};

// Fills t from the slot; k may be null (mode and freq are then empty). With
// `shown` non-zero every byte that is not printable ASCII becomes '?', so the
// text can be drawn on the console without moving the cursor or sounding.
void slot_texts_of(const sat_name& sn, const kepfile* k, int shown, slot_texts& t);

// Age of an element set in whole days: the floor of the present day number
// minus its epoch; negative for an epoch in the future.
double kep_age(double etime);

// The flag text of an age: empty up to 31 days, "***OLD***" above 31 and
// "***VERY OLD***" above 365.
void age_flag(char* out, size_t outlen, double age);
