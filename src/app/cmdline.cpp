#include "app/cmdline.h"

#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/mainloop.h"
#include "app/usage.h"
#include "platform/process.h"
#include "platform/shown.h"
#include "shell/getrange.h"
#include "store/ifile.h"
#include "store/znroles.h"

namespace {

enum : int { OPT_UPDATE = 256, OPT_RELOAD, OPT_LIST, OPT_FORMAT, OPT_DRY_RUN, OPT_HELP, OPT_VERSION, OPT_SELECT };

const option longopts[] = {
    {"update", optional_argument, nullptr, OPT_UPDATE},
    {"reload", optional_argument, nullptr, OPT_RELOAD},
    {"list", optional_argument, nullptr, OPT_LIST},
    {"format", required_argument, nullptr, OPT_FORMAT},
    {"dry-run", no_argument, nullptr, OPT_DRY_RUN},
    {"help", no_argument, nullptr, OPT_HELP},
    {"version", no_argument, nullptr, OPT_VERSION},
    {"select", required_argument, nullptr, OPT_SELECT},
    {nullptr, 0, nullptr, 0},
};

// An argument as a message shows it: control bytes as '?'.
std::string shown_arg(const char* arg) {
    std::string shown;
    for (const char* c = arg; *c; c++) shown += shown_char(*c);
    return shown;
}

// The option getopt stopped at, named as getopt itself would name it (its
// own messages are off, as they would begin with argv[0], a path).
[[noreturn]] void bad_option(char** argv) {
    std::string what;
    if (optopt == 0) {
        what = "unrecognized option '" + shown_arg(argv[optind - 1]) + "'";
    } else if (optopt >= OPT_UPDATE) {
        const option* o = longopts;
        while (o->name && o->val != optopt) o++;
        const char* name = o->name ? o->name : "";
        what = std::string("option '--") + name +
               (o->has_arg == required_argument ? "' requires an argument" : "' doesn't allow an argument");
    } else {
        what = std::string("invalid option -- '") + shown_char(static_cast<char>(optopt)) + "'";
    }
    usage(what.c_str());
}

// A cut name would open or write another file, so a long one is refused; an
// empty one names no file, and changed slots could never be written to it.
void take_name(ifile& f, const char* arg) {
    if (arg[0] == '\0') {
        std::fputs("orbmend: an empty file name names no file\n", stderr);
        proc_exit(1);
    }
    if (std::strlen(arg) >= sizeof f.name) {
        std::fprintf(stderr, "orbmend: file name longer than %zu characters: %s\n", sizeof f.name - 1,
                     shown_arg(arg).c_str());
        proc_exit(1);
    }
    std::strcpy(f.name, arg);
}

// The range of a batch command, checked as the range prompt reads it.
void take_mode(batchrun& batch, BatchMode mode, const char* range) {
    if (batch.mode != BATCH_NONE && batch.mode != mode) misuse("--update, --reload and --list exclude each other");
    batch.mode = mode;
    if (!range) return;
    char shown[BATCH_RANGE_MAX + 1];
    int a, b;
    if (std::strlen(range) > BATCH_RANGE_MAX || rangenums(range, BATCH_RANGE_MAX, &a, &b) != 0) {
        shown_text(shown, range, BATCH_RANGE_MAX);
        char what[sizeof shown + 64];
        std::snprintf(what, sizeof what, "a range begins with a slot number, such as 0-99: '%s'", shown);
        misuse(what);
    }
    std::strcpy(batch.range, range);
}

// The select file of --reload, held to the rules of every file name.
void take_select(batchrun& batch, const char* name) {
    if (name[0] == '\0') misuse("--select takes the name of a file");
    if (std::strlen(name) >= sizeof batch.select) {
        char shown[sizeof batch.select];
        shown_text(shown, name, sizeof shown - 1);
        std::fprintf(stderr, "orbmend: file name longer than %zu characters: %s...\n", sizeof batch.select - 1, shown);
        proc_exit(1);
    }
    std::strcpy(batch.select, name);
}

// A format of the format table by its name, or "auto" for the one the bulletin shows.
void take_format(batchrun& batch, const char* name) {
    if (std::strcmp(name, "auto") == 0) {
        batch.format = nullptr;
        return;
    }
    batch.format = format_named(name);
    if (batch.format) return;
    std::string what = "--format takes ";
    for (size_t i = 0; i < NFORMATS; i++) what += std::string(FORMATS[i].name) + (i + 1 < NFORMATS ? ", " : " or auto");
    misuse(what.c_str());
}

// Whether a batch command stands among the options that come before the
// first name, where the screen's command line has its options. Looked at on
// a copy, so that nothing is moved.
bool batch_asked(int argc, char** argv) {
    std::vector<char*> copy(argv, argv + argc);
    copy.push_back(nullptr);
    optind = 0;
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, copy.data(), "+x::", longopts, nullptr)) != -1) {
        if (c == OPT_UPDATE || c == OPT_RELOAD || c == OPT_LIST) return true;
    }
    return false;
}

// The names of a batch command: a bulletin ("-" is standard input) and the
// pair, or fewer; the pair only whole.
void check_batch_names(const std::vector<char*>& names) {
    if (names.size() > 3) misuse("--update, --reload and --list take at most a bulletin and the pair");
    if (names.size() == 2) misuse("the satellite name file and the Kep file go together: give both, or neither");
    for (size_t i = 1; i < names.size(); i++) {
        if (std::strcmp(names[i], "-") == 0) usage("invalid option '-'");
    }
}

}  // namespace

batchrun cmdline(int argc, char** argv) {
    batchrun batch{BATCH_NONE, "0-99", nullptr, false};
    bool format_given = false;
    // The screen's command line: "+", options stand before the names only, so
    // a later "-x" is a name. A batch command's: "-", options stand anywhere
    // (each name comes back in its turn, as 1), as other commands take them.
    // "x::": the characters after an x are not looked at (-xyz is -x).
    const bool in_batch = batch_asked(argc, argv);
    std::vector<char*> names;
    optind = 0;
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, argv, in_batch ? "-x::hV" : "+x::hV", longopts, nullptr)) != -1) {
        switch (c) {
        case 1: names.push_back(optarg); break;
        case 'x': xflag = 0; break;
        case OPT_UPDATE: take_mode(batch, BATCH_UPDATE, optarg); break;
        case OPT_RELOAD: take_mode(batch, BATCH_RELOAD, optarg); break;
        case OPT_LIST: take_mode(batch, BATCH_LIST, optarg); break;
        case OPT_FORMAT:
            take_format(batch, optarg);
            format_given = true;
            break;
        case OPT_DRY_RUN: batch.dry_run = true; break;
        case OPT_SELECT: take_select(batch, optarg); break;
        case 'h':
        case OPT_HELP: help();
        case 'V':
        case OPT_VERSION: version();
        default: bad_option(argv);
        }
    }
    // A lone "-" is no name but a bad option, unless "--" ended the options;
    // a batch command reads standard input for a bulletin named so.
    if (!in_batch && optind < argc && std::strcmp(argv[optind], "-") == 0 && std::strcmp(argv[optind - 1], "--") != 0)
        usage("invalid option '-'");
    if ((format_given || batch.dry_run) && batch.mode != BATCH_UPDATE && batch.mode != BATCH_RELOAD)
        misuse("--format and --dry-run go with --update or --reload");
    if (batch.select[0] && batch.mode != BATCH_RELOAD) misuse("--select goes with --reload");
    names.insert(names.end(), argv + optind, argv + argc);
    if (in_batch) check_batch_names(names);

    const size_t npos = names.size();
    if (npos >= 1) take_name(df, names[0]);
    if (npos >= 3) {
        take_name(sf, names[1]);
        take_name(kf, names[2]);
    }
    if (npos >= 4) take_name(lf, names[3]);
    char clash[2 * sizeof df.name + 80];
    if (role_clash(df.name, sf.name, kf.name, lf.name, clash, sizeof clash)) {
        std::fprintf(stderr, "orbmend: %s\n", clash);
        proc_exit(1);
    }
    for (ifile* f : {&df, &sf, &kf, &lf}) std::strcpy(f->dname, f->name);
    return batch;
}
