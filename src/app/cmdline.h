#pragma once

// Takes the command line into the four descriptors and xflag, then copies
// each name into its display name. A bad option ends the program through
// usage(); a name too long for a descriptor, or a file named in two roles
// (see role_clash), ends it with a message and status 1.
void cmdline(int argc, char** argv);

[[noreturn]] void usage();
