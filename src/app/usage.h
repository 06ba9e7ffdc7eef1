#pragma once

// The complaint about an unknown option: the usage on standard error, status 1.
[[noreturn]] void usage();

// Any other misuse of the command line: "orbmend: <what>" and a pointer to
// --help on standard error, status 1.
[[noreturn]] void misuse(const char* what);

// --help: every option on standard output, status 0.
[[noreturn]] void help();

// --version: "orbmend X.Y" on standard output, status 0.
[[noreturn]] void version();
