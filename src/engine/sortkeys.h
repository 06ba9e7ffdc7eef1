#pragma once
#include "store/records.h"

// The two keys of SORT, compared as text without regard to letter case (a-z
// taken as A-Z, every other byte by its unsigned value): the first difference
// decides, and a text that begins a longer one sorts first. Each returns a
// value below, equal to or above 0 as a's key sorts before, with or after b's.
int nmcmp(const sat_name* a, const sat_name* b);  // nmcmp: name compare, by name
int idcmp(const sat_name* a, const sat_name* b);  // idcmp: id compare, by sid, as text: "900" after "14129"
