#include "app/cmdline.h"

#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/mainloop.h"
#include "app/usage.h"
#include "platform/process.h"
#include "platform/shown.h"
#include "shell/getrange.h"
#include "store/ifile.h"
#include "store/records.h"
#include "store/roles.h"

namespace {

// An argument as a message shows it: control bytes as '?'.
std::string shown_arg(const char* arg) {
    std::string shown;
    for (const char* c = arg; *c; c++) shown += shown_char(*c);
    return shown;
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

// Slot numbers, "5" or "0-99" (blanks around them and the dash), then only
// the letters the command takes. The range prompt passes over whatever else
// stands between and after the numbers; in a batch command a typo such as
// 1O-20 would then act on slots 1 to 20.
bool plain_range(std::string_view t, std::string_view letters) {
    auto pass = [&t](auto is) {
        size_t n = 0;
        while (n < t.size() && is(t[n])) n++;
        t.remove_prefix(n);
        return n > 0;
    };
    auto blank = [](char c) { return c == ' '; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    pass(blank);
    if (!pass(digit)) return false;
    pass(blank);
    if (!t.empty() && t.front() == '-') {
        t.remove_prefix(1);
        pass(blank);
        if (!pass(digit)) return false;
    }
    pass([&letters](char c) { return c == ' ' || letters.find(c) != std::string_view::npos; });
    return t.empty();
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
    // Cut to slot 99, a typo would act on other slots than those meant.
    if (a > NSLOTS - 1 || b > NSLOTS - 1) {
        shown_text(shown, range, BATCH_RANGE_MAX);
        char what[sizeof shown + 64];
        std::snprintf(what, sizeof what, "the range '%s' goes beyond slot %d", shown, NSLOTS - 1);
        misuse(what);
    }
    // RELOAD's i, to ignore the "#" numbers of a TEXT/AMSAT bulletin, is the one letter a batch range takes.
    const bool reload = mode == BATCH_RELOAD;
    if (!plain_range(range, reload ? "iI" : "")) {
        shown_text(shown, range, BATCH_RANGE_MAX);
        char what[sizeof shown + 80];
        std::snprintf(what, sizeof what, "a range is one or two slot numbers, such as 0-99 or 5%s: '%s'",
                      reload ? ", then i or not" : "", shown);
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

// The age of --stale: whole days, digits only.
void take_stale(batchrun& batch, const char* days) {
    const size_t len = std::strlen(days);
    const bool digits = len > 0 && len <= 5 && std::strspn(days, "0123456789") == len;
    const long n = digits ? std::strtol(days, nullptr, 10) : -1;
    if (n < 0 || n > STALE_DAYS_MAX) misuse("--stale takes a number of days, such as 14");
    batch.stale_days = static_cast<int>(n);
}

// The options: a new one is a row here and, unless it asks for a batch
// command, its handler above.
const cmdoption OPTIONS[] = {
    {nullptr, 'x', optional_argument, nullptr, "exit after one operation", BATCH_NONE,
     [](batchrun&, const char*) { xflag = 0; }, 0, nullptr},
    {"update", 0, optional_argument, "RANGE",
     "UPDATE the slots of RANGE (default 0-99) from the bulletin,\n"
     "without a screen: one line for each slot that changed,\n"
     "kept its own newer set, conflicted or was not found, then\n"
     "the summary",
     BATCH_UPDATE, nullptr, 0, nullptr},
    {"reload", 0, optional_argument, "RANGE",
     "RELOAD the slots of RANGE from the bulletin's first 100\n"
     "sets, reported the same way; a RANGE ending in i, such as\n"
     "0-99i, ignores the \"#\" numbers of a TEXT/AMSAT bulletin",
     BATCH_RELOAD, nullptr, 0, nullptr},
    {"select", 0, required_argument, "FILE",
     "with --reload: the objects that FILE lists, one a line (a\n"
     "catalogue number or a name), the newest set of each, into\n"
     "the range's slots in FILE's order",
     BATCH_NONE, take_select, with_mode(BATCH_RELOAD), "--select goes with --reload"},
    {"list", 0, optional_argument, "RANGE",
     "write the dump of LIST f for the slots of RANGE to\n"
     "standard output",
     BATCH_LIST, nullptr, 0, nullptr},
    {"format", 0, required_argument, "FORMAT",
     "the bulletin's format: nasa (two- or three-line sets),\n"
     "amsat (TEXT/AMSAT keywords), omm (OMM in CSV, JSON, XML\n"
     "or KVN), or auto (the default: told from the bulletin\n"
     "itself)",
     BATCH_NONE, take_format, with_mode(BATCH_UPDATE) | with_mode(BATCH_RELOAD),
     "--format and --dry-run go with --update or --reload"},
    {"dry-run", 0, no_argument, nullptr, "with --update or --reload: report, but write no file", BATCH_NONE,
     [](batchrun& batch, const char*) { batch.dry_run = true; }, with_mode(BATCH_UPDATE) | with_mode(BATCH_RELOAD),
     "--format and --dry-run go with --update or --reload"},
    {"stale", 0, required_argument, "DAYS",
     "with --update or --reload: the report's last line names the\n"
     "slots of the range whose set is older than DAYS days\n"
     "(default 14)",
     BATCH_NONE, take_stale, with_mode(BATCH_UPDATE) | with_mode(BATCH_RELOAD),
     "--stale goes with --update or --reload"},
    {"rename", 0, no_argument, nullptr,
     "with --update: a slot paired by catalogue number takes the\n"
     "bulletin's name of its object",
     BATCH_NONE, [](batchrun& batch, const char*) { batch.rename = true; }, with_mode(BATCH_UPDATE),
     "--rename goes with --update"},
    {"help", 'h', no_argument, nullptr, "show this help and exit", BATCH_NONE, [](batchrun&, const char*) { help(); },
     0, nullptr},
    {"version", 'V', no_argument, nullptr, "show the version, copyright and licence and exit", BATCH_NONE,
     [](batchrun&, const char*) { version(); }, 0, nullptr},
};
constexpr int NOPTIONS = static_cast<int>(std::size(OPTIONS));

// getopt's view of the table: the letters, and the long options, whose
// values are LONG_BASE and their row, above every letter.
constexpr int LONG_BASE = 256;

struct getopts {
    std::string letters;
    std::vector<option> longopts;
};

getopts getopts_of() {
    getopts g;
    for (int row = 0; row < NOPTIONS; row++) {
        const cmdoption& o = OPTIONS[row];
        if (o.letter) {
            g.letters += o.letter;
            if (o.has_arg != no_argument) g.letters += o.has_arg == optional_argument ? "::" : ":";
        }
        if (o.name) g.longopts.push_back({o.name, o.has_arg, nullptr, LONG_BASE + row});
    }
    g.longopts.push_back({nullptr, 0, nullptr, 0});
    return g;
}

// The row of the option getopt gave, or -1 for none.
int row_of(int c) {
    if (c >= LONG_BASE) return c - LONG_BASE < NOPTIONS ? c - LONG_BASE : -1;
    for (int row = 0; row < NOPTIONS; row++) {
        if (OPTIONS[row].letter == c) return row;
    }
    return -1;
}

// The option getopt stopped at, named as getopt itself would name it (its
// own messages are off, as they would begin with argv[0], a path).
[[noreturn]] void bad_option(char** argv) {
    std::string what;
    if (optopt == 0) {
        what = "unrecognized option '" + shown_arg(argv[optind - 1]) + "'";
    } else if (optopt >= LONG_BASE) {
        const int row = row_of(optopt);
        const char* name = row >= 0 ? OPTIONS[row].name : "";
        const bool needs = row >= 0 && OPTIONS[row].has_arg == required_argument;
        what = std::string("option '--") + name + (needs ? "' requires an argument" : "' doesn't allow an argument");
    } else {
        what = std::string("invalid option -- '") + shown_char(static_cast<char>(optopt)) + "'";
    }
    usage(what.c_str());
}

// Whether a batch command stands among the options that come before the
// first name, where the screen's command line has its options. Looked at on
// a copy, so that nothing is moved.
bool batch_asked(int argc, char** argv, const getopts& g) {
    std::vector<char*> copy(argv, argv + argc);
    copy.push_back(nullptr);
    optind = 0;
    opterr = 0;
    const std::string letters = "+" + g.letters;
    int c;
    while ((c = getopt_long(argc, copy.data(), letters.c_str(), g.longopts.data(), nullptr)) != -1) {
        const int row = row_of(c);
        if (row >= 0 && OPTIONS[row].mode != BATCH_NONE) return true;
    }
    return false;
}

// The names of a batch command: a bulletin ("-" is standard input) and the
// pair, or fewer; the pair only whole. --list reads no bulletin, so two
// names are its pair.
void check_batch_names(const std::vector<char*>& names, BatchMode mode) {
    if (names.size() > 3) misuse("--update, --reload and --list take at most a bulletin and the pair");
    if (names.size() == 2 && mode != BATCH_LIST)
        misuse("the satellite name file and the Kep file go together: give both, or neither");
    for (size_t i = 1; i < names.size(); i++) {
        if (std::strcmp(names[i], "-") == 0) usage("invalid option '-'");
    }
}

}  // namespace

std::span<const cmdoption> cmdoptions() { return OPTIONS; }

batchrun cmdline(int argc, char** argv) {
    batchrun batch{BATCH_NONE, "0-99", nullptr, false};
    // The screen's command line: "+", options stand before the names only, so
    // a later "-x" is a name. A batch command's: "-", options stand anywhere
    // (each name comes back in its turn, as 1), as other commands take them.
    // "x::": the characters after an x are not looked at (-xyz is -x).
    const getopts g = getopts_of();
    const bool in_batch = batch_asked(argc, argv, g);
    const std::string letters = (in_batch ? "-" : "+") + g.letters;
    std::vector<char*> names;
    bool given[NOPTIONS] = {};
    optind = 0;
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, argv, letters.c_str(), g.longopts.data(), nullptr)) != -1) {
        if (c == 1) {
            names.push_back(optarg);
            continue;
        }
        const int row = row_of(c);
        if (row < 0) bad_option(argv);
        given[row] = true;
        const cmdoption& o = OPTIONS[row];
        if (o.mode != BATCH_NONE) {
            take_mode(batch, o.mode, optarg);
        } else {
            o.take(batch, optarg);
        }
    }
    // A lone "-" is no name but a bad option, unless "--" ended the options;
    // a batch command reads standard input for a bulletin named so.
    if (!in_batch && optind < argc && std::strcmp(argv[optind], "-") == 0 && std::strcmp(argv[optind - 1], "--") != 0)
        usage("invalid option '-'");
    // An option given without the batch command it goes with; told from the
    // table's last row up, so --format and --dry-run before --select.
    for (int row = NOPTIONS - 1; row >= 0; row--) {
        const cmdoption& o = OPTIONS[row];
        if (given[row] && o.goes_with && !(o.goes_with & with_mode(batch.mode))) misuse(o.alone);
    }
    names.insert(names.end(), argv + optind, argv + argc);
    if (in_batch) check_batch_names(names, batch.mode);

    const size_t npos = names.size();
    if (in_batch && batch.mode == BATCH_LIST && npos == 2) {
        take_name(sf, names[0]);
        take_name(kf, names[1]);
    } else {
        if (npos >= 1) take_name(df, names[0]);
        if (npos >= 3) {
            take_name(sf, names[1]);
            take_name(kf, names[2]);
        }
        if (npos >= 4) take_name(lf, names[3]);
    }
    char clash[2 * sizeof df.name + 80];
    // The screen's LIST appends to the list file, which must not be the
    // bulletin; a batch command has no list file (LIST writes to standard
    // output), so a listing may be read back there.
    if (role_clash(df.name, sf.name, kf.name, lf.name, clash, sizeof clash) ||
        (!in_batch && list_clash(df.name, lf.name, clash, sizeof clash))) {
        std::fprintf(stderr, "orbmend: %s\n", clash);
        proc_exit(1);
    }
    for (ifile* f : {&df, &sf, &kf, &lf}) std::strcpy(f->dname, f->name);
    return batch;
}
