#pragma once
#include <cstddef>

// One file, one role: the satellite name file and the Kep file must be two
// files, and neither may be the bulletin or the list file, or a save would
// mix the pair or overwrite a text file with records. Empty names name no
// file and never clash. Returns 0, or 1 with a message such as "The
// satellite name file and the Kep file are the same file: zn" in msg
// (control bytes of the names shown as '?').
int role_clash(const char* bulletin, const char* names, const char* keps, const char* list, char* msg, size_t len);

// The bulletin and the list file as two files too, or LIST would append its
// dump to the bulletin: FILE OPEN and the bulletin prompt keep them apart.
// Returns 0, or 1 with "The bulletin and the list file are the same file:
// NAME" in msg.
int list_clash(const char* bulletin, const char* list, char* msg, size_t len);
