#pragma once

// Takes the command line into the four descriptors and xflag, then copies
// each name into its display name. A bad option ends the program through
// usage(); a name too long for a descriptor ends it with status 1.
void cmdline(int argc, char** argv);

[[noreturn]] void usage();
