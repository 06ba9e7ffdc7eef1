#pragma once
#include "shell/ifile.h"

// The actions of the FILE command on one file type: 1 the bulletin (df),
// 2 the tracking program's pair (sf, then kf), 3 the list file (lf).
void fileopen(int type);
void fileclose(int type);
void filedelete(int type);
void fileview(int type);
void fileabandon(int type);

// The type's first descriptor, and its second (kf for the pair, else none).
ifile* ftfirst(int type);
ifile* ftsecond(int type);

// A descriptor names a file when its name is not empty.
bool fnamed(const ifile& f);

// Writes a changed file of the pair back (kep: the Kep file from znkep, else
// the name file from znsn) and closes its stream. The change flag is cleared
// only once the file holds the table; a failed write is shown and leaves the
// flag set, so memory stays the newer copy. Returns 0 or the errno value.
int znback(ifile& f, bool kep);

// "<what>: <name> (<reason>)" on row 9, then one key.
void ffail(const char* what, const char* name, int err);
