#pragma once
#include "store/records.h"

// What the merge and SORT read from a slot's name record. Names and ids read
// from a file may fill their field without a terminator; these stay inside it.

// Strips the trailing white space of a name within its field.
void strip_name(char (&name)[16]);

// The catalogue number at the head of a sid, Alpha-5 decoded (catno).
// Returns false when the text holds no number.
bool sid_number(const char (&sid)[20], long* id);

// Whether slot i's (stripped) name is one SORT marks as paired: not empty,
// not beginning with ".", and not the placeholder name of slot i itself. A
// placeholder SORT moved is marked, so that the new order is saved; the
// merge skips every placeholder name besides (placeholder_name).
bool pairable(const sat_name& sn, int i);

// Whether a (stripped) name is the placeholder name of any slot, "Sat00" to
// "Sat99": RELOAD leaves the placeholder of its scratch entry (Sat02 in slot
// 92 after a RELOAD of 90-99 from two sets) and SORT moves them, and the
// merge never pairs one wherever it stands.
bool placeholder_name(const char (&name)[16]);
