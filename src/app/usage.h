#pragma once

// The complaint about a bad option, as GNU programs word it: "orbmend:
// <complaint>" (such as "unrecognized option '--bogus'"), the usage, and a
// pointer to --help on standard error, status 1.
[[noreturn]] void usage(const char* complaint);

// Any other misuse of the command line: "orbmend: <what>" and a pointer to
// --help on standard error, status 1.
[[noreturn]] void misuse(const char* what);

// --help: every option on standard output, status 0.
[[noreturn]] void help();

// --version: "orbmend X.Y", the copyright and the licence on standard
// output, status 0.
[[noreturn]] void version();
