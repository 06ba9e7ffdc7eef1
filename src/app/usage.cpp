/*
 * Prints the texts that end a run at the command line. Complaints go to standard error with status
 * 1, in a long form that shows the usage and a short one that only points to --help. The help and
 * version texts go to standard output through print_and_end, which takes the status from whether
 * the writing worked. The option list of the help is built from cmdoptions(), so it follows that
 * table.
 */
#include "app/usage.h"

#include <getopt.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/cmdline.h"
#include "platform/process.h"

namespace {
constexpr const char* TRY_HELP = "Try 'orbmend --help' for more information.\n";

// The forms of a run without a screen, as both the usage and --help show them.
constexpr const char* BATCH_FORMS =
    "       orbmend --update[=RANGE] [OPTION]... [bulletin [namefile kepfile]]\n"
    "       orbmend --reload[=RANGE] [OPTION]... [bulletin [namefile kepfile]]\n"
    "       orbmend --list[=RANGE] [[bulletin] namefile kepfile]\n";
}  // namespace

void usage(const char* complaint) {
    std::fprintf(stderr, "orbmend: %s\n", complaint);
    std::fputs("Usage: orbmend [-x] [bulletin.txt] [stnmfile kepfile]\n", stderr);
    std::fputs("       -x = exit after one operation\n\n", stderr);
    // A mistyped batch option must not leave the batch forms unseen.
    std::fputs("Without a screen:\n", stderr);
    std::fputs(BATCH_FORMS, stderr);
    std::fputs("\n", stderr);
    std::fputs(TRY_HELP, stderr);
    proc_exit(1);
}

// For a command line whose options were understood but whose use is wrong: the forms are left out,
// so the complaint is not buried under them.
void misuse(const char* what) {
    std::fprintf(stderr, "orbmend: %s\n", what);
    std::fputs(TRY_HELP, stderr);
    proc_exit(1);
}

namespace {

// A text on standard output, then the end: status 1 when it could not be written.
[[noreturn]] void print_and_end(const char* text) {
    std::fputs(text, stdout);
    // Output to a pipe or a file is buffered, so a full disk may show only at the flush; ferror
    // catches a write that failed before it. Either one gives status 1.
    proc_exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1);
}

// The options as --help tells them: each in a column of OPTION_WIDTH
// cells, then what it does, its further lines under the first.
std::string options_text() {
    constexpr size_t OPTION_WIDTH = 19;
    // Further lines are indented by the two leading spaces plus the column, 21 cells in all, which
    // puts them under the first line's text.
    const std::string under(2 + OPTION_WIDTH, ' ');
    std::string text;
    for (const cmdoption& o : cmdoptions()) {
        // Letter h with name help shows as "-h, --help": 10 cells, padded with 9 spaces to fill
        // the column. A letter alone shows as "-x", a name alone with just its two dashes.
        std::string shown = o.letter ? std::string("-") + o.letter : "";
        if (o.name) shown += (o.letter ? ", --" : "--") + std::string(o.name);
        if (o.arg) {
            const bool optional = o.has_arg == optional_argument;
            shown.append(optional ? "[=" : "=").append(o.arg).append(optional ? "]" : "");
        }
        // The larger of the two sizes is taken so that a long option is never cut; it pushes its
        // first help line to the right instead.
        shown.resize(std::max(shown.size(), OPTION_WIDTH), ' ');
        text += "  " + shown;
        // Takes one line off `rest` each time round. With "a\nb", the first pass finds the break
        // at 1, adds "a" and drops two characters; the second finds none, so `end` is the size, 1,
        // and the min keeps the drop from passing the end. An empty help text adds no line break,
        // so `help` should hold at least one character.
        for (std::string_view rest = o.help; !rest.empty();) {
            const size_t end = std::min(rest.find('\n'), rest.size());
            // Only the first line still starts where o.help does; it follows the option itself and
            // needs no indent.
            if (rest.data() != o.help) text += under;
            text.append(rest.substr(0, end)).append("\n");
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
    }
    return text;
}

}  // namespace

void help() {
    const std::string text = std::string("Usage: orbmend [-x] [bulletin [namefile kepfile [listfile]]]\n") +
                             BATCH_FORMS +
                             "\n"
                             "Keeps the satellite name file and the Kep file of the Zenora tracking program\n"
                             "(default stnmfile and kepfile) up to date from a Keplerian element bulletin\n"
                             "(default bulletin.txt). Without --update, --reload or --list it is a\n"
                             "full-screen program, and standard input and output must be a terminal.\n"
                             "\n" +
                             options_text() +
                             "\n"
                             "RANGE is one slot number or two, such as 5 or 0-99, as at the range prompt.\n"
                             "With --update, --reload or --list the options may follow the names, and a\n"
                             "bulletin named - is standard input. --update and --list need the pair to be\n"
                             "there; --reload makes a new one.\n"
                             "\n"
                             "Bulletins come from CelesTrak's GP data (celestrak.org, in the TLE and the OMM\n"
                             "forms), AMSAT's keps (amsat.org) and Space-Track (space-track.org); the manual\n"
                             "page gives a crontab line that downloads and updates for each.\n"
                             "\n"
                             "Exit status: 0 done; 1 bad usage, a bulletin that cannot be opened or read or\n"
                             "holds no element set, a damaged Zenora file, or a format error; 2 a Zenora\n"
                             "file that cannot be written (the changes then go to rescue files, named on\n"
                             "standard error).\n";
    print_and_end(text.c_str());
}

void version() {
    // ORBMEND_VERSION must expand to a string literal, since it is joined to its neighbours at
    // compile time.
    print_and_end("orbmend " ORBMEND_VERSION
                  "\n"
                  "Copyright (c) 2026 The Orbmend developers\n"
                  "License: MIT (Expat) <https://opensource.org/licenses/MIT>.\n"
                  "This is free software: you are free to change and redistribute it.\n"
                  "There is NO WARRANTY, to the extent permitted by law.\n");
}
