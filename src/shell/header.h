#pragma once
#include "store/ifile.h"

// Draws the four header lines; with cflag non-zero the screen is cleared first.
void pheader(int cflag);

// A descriptor's name as the header and the exit report show it: control
// bytes as '?', and "<No File>" for a descriptor that names no file.
void shown_fname(char (&out)[sizeof ifile::name], const char* name);
