#pragma once
#include <cstdio>

// What the first lines of a bulletin show, which the NASA and the TEXT/AMSAT
// formats score themselves by.
enum : int {
    SIGN_NONE = 0,  // neither
    SIGN_SETS,      // a NASA element set
    SIGN_KEYWORDS,  // a TEXT/AMSAT keyword line
};

// Reads the bulletin's lines from the stream's current position until they
// tell: a line 1 followed by its line 2, both in the column layout of their
// kind, is SIGN_SETS; a "Satellite:" or "Catalog number:" keyword, or a
// listing's "Sat #N  Name:" header, is SIGN_KEYWORDS; a bulletin that shows
// neither gives SIGN_NONE. The stream is rewound afterwards.
int bulletin_sign(FILE* chan);
