/*
 * Prints the program's command-line texts and ends the process with a matching status. Complaints
 * go to standard error and end with status 1; the help and version texts go through one helper to
 * standard output, where the status depends on whether the text got out. Control never comes back
 * to the caller from any of these functions.
 */
#include "app/usage.h"

#include <cstdio>

#include "platform/process.h"

namespace {
// Shared by both complaint functions; it carries its own newline because fputs adds none.
constexpr const char* TRY_HELP = "Try 'orbmend --help' for more information.\n";
}  // namespace

void usage(const char* complaint) {
    // The complaint is an argument, not the format, so a percent sign in an option the user typed
    // prints as it stands.
    std::fprintf(stderr, "orbmend: %s\n", complaint);
    std::fputs("Usage: orbmend [-x] [bulletin.txt] [stnmfile kepfile]\n", stderr);
    std::fputs("       -x = exit after one operation\n\n", stderr);
    std::fputs(TRY_HELP, stderr);
    // The header declares this function [[noreturn]], so proc_exit must not return: running off
    // the end would be undefined behaviour.
    proc_exit(1);
}

void misuse(const char* what) {
    std::fprintf(stderr, "orbmend: %s\n", what);
    std::fputs(TRY_HELP, stderr);
    proc_exit(1);
}

namespace {
// A text on standard output, then the end: status 1 when it could not be written.
[[noreturn]] void print_and_end(const char* text) {
    std::fputs(text, stdout);
    // A short text may sit in the stream's buffer, so a full disk can show up only at the flush;
    // that is why the flush comes before the status is chosen. The ferror test also catches an
    // fputs that failed earlier, even if the flush then succeeds. With output sent to a full
    // device, fputs may succeed, fflush fails and the status is 1.
    proc_exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1);
}
}  // namespace

void help() {
    // The defaults, ranges and exit statuses are fixed text, so a change to an option's behaviour
    // must be repeated here by hand, and in the shorter synopsis that usage prints.
    print_and_end(
        "Usage: orbmend [-x] [bulletin [namefile kepfile [listfile]]]\n"
        "       orbmend --update[=RANGE] [OPTION]... [bulletin [namefile kepfile]]\n"
        "       orbmend --reload[=RANGE] [OPTION]... [bulletin [namefile kepfile]]\n"
        "       orbmend --list[=RANGE] [bulletin [namefile kepfile]]\n"
        "\n"
        "Keeps the satellite name file and the Kep file of the Zenora tracking program\n"
        "(default stnmfile and kepfile) up to date from a Keplerian element bulletin\n"
        "(default bulletin.txt). Without --update, --reload or --list it is a\n"
        "full-screen program, and standard input and output must be a terminal.\n"
        "\n"
        "  -x                 exit after one operation\n"
        "  --update[=RANGE]   UPDATE the slots of RANGE (default 0-99) from the bulletin,\n"
        "                     without a screen: one line for each slot that changed,\n"
        "                     kept its own newer set, conflicted or was not found, then\n"
        "                     the summary\n"
        "  --reload[=RANGE]   RELOAD the slots of RANGE from the bulletin's first 100\n"
        "                     sets, reported the same way; a RANGE ending in i, such as\n"
        "                     0-99i, ignores the \"#\" numbers of a TEXT/AMSAT bulletin\n"
        "  --select=FILE      with --reload: the objects that FILE lists, one a line (a\n"
        "                     catalogue number or a name), the newest set of each, into\n"
        "                     the range's slots in FILE's order\n"
        "  --list[=RANGE]     write the dump of LIST f for the slots of RANGE to\n"
        "                     standard output\n"
        "  --format=FORMAT    the bulletin's format: nasa (two- or three-line sets),\n"
        "                     amsat (TEXT/AMSAT keywords), or auto (the default: told\n"
        "                     from the bulletin itself)\n"
        "  --dry-run          with --update or --reload: report, but write no file\n"
        "  -h, --help         show this help and exit\n"
        "  -V, --version      show the version, copyright and licence and exit\n"
        "\n"
        "RANGE is one slot number or two, such as 5 or 0-99, as at the range prompt.\n"
        "With --update, --reload or --list the options may follow the names, and a\n"
        "bulletin named - is standard input.\n"
        "\n"
        "Exit status: 0 done; 1 bad usage, a bulletin that cannot be opened or read or\n"
        "holds no element set, a damaged Zenora file, or a format error; 2 a Zenora\n"
        "file that cannot be written (the changes then go to rescue files, named on\n"
        "standard error).\n");
}

void version() {
    // ORBMEND_VERSION has to expand to a string literal, as the compiler joins it with its
    // neighbours; a variable would not compile. A value of "1.2" would give the first line
    // "orbmend 1.2".
    print_and_end("orbmend " ORBMEND_VERSION
                  "\n"
                  "Copyright (c) 2026 The Orbmend developers\n"
                  "License: MIT (Expat) <https://opensource.org/licenses/MIT>.\n"
                  "This is free software: you are free to change and redistribute it.\n"
                  "There is NO WARRANTY, to the extent permitted by law.\n");
}
