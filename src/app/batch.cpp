#include "app/batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/batchreport.h"
#include "app/unsaved.h"
#include "engine/bulletincheck.h"
#include "engine/listzn.h"
#include "engine/picklist.h"
#include "engine/pickselect.h"
#include "engine/selectzn.h"
#include "engine/updrun.h"
#include "platform/process.h"
#include "platform/regfile.h"
#include "platform/shown.h"
#include "platform/spool.h"
#include "platform/stopsignals.h"
#include "readers/daynum.h"
#include "readers/formats.h"
#include "readers/rd_nasa.h"
#include "save/lock.h"
#include "save/save.h"
#include "shell/getrange.h"
#include "shell/header.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"
#include "store/workset.h"
#include "store/znwrite.h"

namespace {

// The two numbers of the range text, as typed; cmdline has checked it.
void batch_numbers(const batchrun& run, int* a, int* b) {
    *a = *b = 0;
    rangenums(run.range, BATCH_RANGE_MAX, a, b);
}

// Standard output, where the report or the listing goes, must have taken it.
int flush_stdout() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return BATCH_OK;
    std::fprintf(stderr, "orbmend: cannot write standard output: %s\n", std::strerror(errno));
    return BATCH_FAILED;
}

// The bulletin's name as messages give it.
void bulletin_shown(char (&name)[sizeof df.name]) {
    if (std::strcmp(df.name, "-") == 0) {
        std::snprintf(name, sizeof name, "%s", "standard input");
    } else {
        shown_fname(name, df.name);
    }
}

void bulletin_failed(const char* what, const char* why) {
    char name[sizeof df.name];
    bulletin_shown(name);
    std::fprintf(stderr, "orbmend: %s %s: %s\n", what, name, why);
}

// The bulletin as a regular file: one from a pipe (or standard input, "-")
// is read from a copy, so that recognising its format and reading it again
// see the same bytes. A command done again reads the same bytes once more:
// *kept holds a descriptor of the file first opened (-1 before), which a
// pipe could not give twice.
int open_bulletin(int* kept) {
    if (*kept >= 0) {
        const int fd = dup(*kept);
        if (fd >= 0 && lseek(fd, 0, SEEK_SET) == 0 && (df.chan = fdopen(fd, "r")) != nullptr) return BATCH_OK;
        const int err = errno;
        if (fd >= 0) close(fd);
        bulletin_failed("cannot read bulletin again", std::strerror(err));
        return BATCH_FAILED;
    }
    int err = 0;
    int stage = SPOOL_OPEN;
    df.chan = spool_open(df.name, &err, &stage);
    if (df.chan) {
        *kept = fcntl(fileno(df.chan), F_DUPFD_CLOEXEC, 0);
        if (*kept >= 0) return BATCH_OK;
        err = errno;
        close_chan(df);
        bulletin_failed("cannot open bulletin", std::strerror(err));
        return BATCH_FAILED;
    }
    bulletin_failed(stage == SPOOL_COPY ? "cannot copy bulletin" : "cannot open bulletin",
                    err == REG_NOT_REGULAR ? "Not a regular file" : std::strerror(err));
    return BATCH_FAILED;
}

// The bulletin as the run reads it: the format asked for, or the one the
// bulletin's lines show, as the format menu opens on it. Nothing stops a
// batch run between windows.
runsource bulletin_source(const batchrun& run) {
    return runsource{df.chan, run.format ? run.format : format_guess(df.chan)};
}

// The bulletin, read to its end or not: a read or a seek that failed, a
// format error (its line in s.errline) or a bulletin without a set stops the
// command before anything is written.
// Closes the bulletin.
int bulletin_read(int err, const scratch& s) {
    int rc = BATCH_OK;
    if (err == WINDOWS_READERR) {
        bulletin_failed("cannot read bulletin", std::strerror(s.readerr));
        rc = BATCH_FAILED;
    } else if (bulletin_refused(err)) {
        char name[sizeof df.name];
        bulletin_shown(name);
        char text[sizeof name + 80];
        bulletin_refusal(text, sizeof text, err, name);
        std::fprintf(stderr, "orbmend: %s\n", text);
        rc = BATCH_FAILED;
    } else if (err < 0) {
        char name[sizeof df.name];
        bulletin_shown(name);
        char text[sizeof name + 160];
        if (format_fault(err, s, name, text, sizeof text)) {
            std::fprintf(stderr, "orbmend: %s\n", text);
        } else {
            std::fprintf(stderr, "orbmend: %s line %d: %s\n", name, s.errline, nasafault_what(err));
        }
        rc = BATCH_FAILED;
    } else if (err == WINDOWS_NOMEM) {
        bulletin_failed("cannot read bulletin", "not enough memory for its numbers that jump back");
        rc = BATCH_FAILED;
    } else if (std::ferror(df.chan)) {
        bulletin_failed("cannot read bulletin", std::strerror(errno));
        rc = BATCH_FAILED;
    } else if (err == WINDOWS_EMPTY) {
        // An empty download must never wipe the pair.
        char name[sizeof df.name];
        bulletin_shown(name);
        std::fprintf(stderr, "orbmend: no element set in %s\n", name);
        rc = BATCH_FAILED;
    }
    close_chan(df);
    return rc;
}

// The working set, as the load step of the screens reads it (seed: no name
// file); a file that is there but cannot be read, or is damaged, stops the
// command.
int batch_load(int kboth, int* seed) {
    const ifile* which = nullptr;
    int err = 0;
    long long found = 0;
    int r = load_working_set(kboth, &which, &err, &found);
    if (r >= 0) {
        *seed = r;
        return BATCH_OK;
    }
    char name[sizeof df.name];
    shown_fname(name, which ? which->name : "");
    if (err == REG_NOT_REGULAR) {
        std::fprintf(stderr, "orbmend: not a regular file: %s\n", name);
    } else if (err == LOAD_DAMAGED) {
        std::fprintf(stderr, "orbmend: damaged file: %s (%lld bytes, %zu expected)\n", name, found,
                     records_size(*which));
    } else {
        std::fprintf(stderr, "orbmend: cannot read %s: %s\n", name, std::strerror(err));
    }
    return BATCH_FAILED;
}

// UPDATE and LIST act on a pair that is there: one that is not is surely a
// typo, which must not become a new pair of placeholders. RELOAD makes one.
int pair_there() {
    for (const ifile* f : {&sf, &kf}) {
        struct stat st;
        if (stat(f->name, &st) == 0 || errno != ENOENT) continue;
        char name[sizeof f->name];
        shown_fname(name, f->name);
        std::fprintf(stderr, "orbmend: %s: No such file (--reload makes a new pair)\n", name);
        return BATCH_FAILED;
    }
    return BATCH_OK;
}

// A stop signal held through the save ends the run once it is over, with
// what was written: the status is 1 unless the save failed (2).
int after_save(const znreport& r, int status) {
    const int sig = stopsignals_taken();
    if (!sig) return status;
    std::string saved;
    for (int k : {ZN_SF, ZN_KF}) {
        if (!r.due[k] || r.err[k] != 0) continue;
        char shown[sizeof sf.name];
        shown_fname(shown, (k == ZN_SF ? sf : kf).name);
        saved += (saved.empty() ? "" : ", ") + std::string(shown);
    }
    std::fprintf(stderr, "orbmend: stopped by %s: %s written\n", stopsignal_name(sig),
                 saved.empty() ? "nothing" : saved.c_str());
    return status == BATCH_OK ? BATCH_FAILED : status;
}

// A command's work done, ready for its report and its save.
struct batchdone {
    int bulletin = -1;  // the bulletin's file, for a command done again
    UpdReport rep;
    std::function<void()> lines;  // lines of its own right after the report's first one
};

// A slot paired by number keeps its name unless the run was told to take
// the bulletin's (the name record alone).
void take_bulletin_names(const batchrun& run, const UpdReport& rep) {
    if (!run.rename) return;
    bool any = false;
    for (int i = rep.lo; i <= rep.hi; i++) {
        const SlotReport& st = rep.slot[i];
        if (!st.renamed) continue;
        std::memset(znsn[i].name, 0, sizeof znsn[i].name);
        std::memcpy(znsn[i].name, st.bulletin_name, strnlen(st.bulletin_name, sizeof znsn[i].name - 1));
        any = true;
    }
    if (any) mark_pair_changed();
}

int batch_update(const batchrun& run, scratch& s, batchdone& done) {
    if (pair_there() != BATCH_OK || open_bulletin(&done.bulletin) != BATCH_OK) return BATCH_FAILED;
    s.igflag = 0;
    int a, b, lo, hi;
    batch_numbers(run, &a, &b);
    slot_range(a, b, &lo, &hi);
    int seed;
    if (batch_load(0, &seed) != BATCH_OK) {
        close_chan(df);
        return BATCH_FAILED;
    }
    done.rep = updatezn(bulletin_source(run), lo, hi, seed, s);
    if (bulletin_read(done.rep.end, s) != BATCH_OK) return BATCH_FAILED;
    // The windows stopped before the bulletin's end: what was merged is not
    // the bulletin's whole word, so it is not written.
    if (done.rep.end != WINDOWS_DONE) {
        bulletin_failed("cannot read bulletin", "stopped before its end");
        return BATCH_FAILED;
    }
    take_bulletin_names(run, done.rep);
    return BATCH_OK;
}

int batch_reload(const batchrun& run, scratch& s, batchdone& done) {
    int a, b;
    batch_numbers(run, &a, &b);
    char range[sizeof run.range];
    std::memcpy(range, run.range, sizeof range);
    rangelower(range);
    s.igflag = std::strchr(range, 'i') != nullptr;
    clrzn(s.tznsn, s.tznkep, 0, NSLOTS - 1);
    if (open_bulletin(&done.bulletin) != BATCH_OK) return BATCH_FAILED;
    int err = reloadread(bulletin_source(run), s);
    if (bulletin_read(err, s) != BATCH_OK) return BATCH_FAILED;
    int seed;
    if (batch_load(1, &seed) != BATCH_OK) return BATCH_FAILED;
    done.rep = reloadzn(a, b, s);
    return BATCH_OK;
}

// The day part of a date text ("01Jan1988" of "01Jan1988 000000").
constexpr size_t DATE_DAY = 9;

// What a select file asked for and where each line went, kept for the
// report's lines.
struct selectrun {
    selectfile want;
    picklist pl;
    std::vector<selectfound> found;
    std::vector<int> slot;
    std::vector<char> repeat;
};

// What became of each wanted object that is not simply copied, one line
// each: an earlier line names it, the range has no slot left for it, the
// bulletin lacks it or an earlier line found it (its slot kept), its slot
// holds a newer set of it, or its name is that of several objects.
void select_lines(const selectrun& sel, const UpdReport* rep) {
    for (size_t i = 0; i < sel.want.n; i++) {
        char text[SELECT_TEXT_MAX + 1];
        shown_text(text, sel.want.want[i].text, SELECT_TEXT_MAX);
        const selectfound& f = sel.found[i];
        const int slot = sel.slot[i];
        if (slot < 0) {
            std::printf("%s  no slot left in the range\n", text);
        } else if (sel.repeat[i]) {
            std::printf(f.row < 0 ? "%s  listed before: not in the bulletin\n" : "%s  listed before: copied once\n",
                        text);
        } else if (f.row < 0) {
            std::printf("%s  not in the bulletin: slot %d kept\n", text, slot);
        } else if (f.again) {
            std::printf("%s  listed before: slot %d kept\n", text, slot);
        } else if (rep && rep->slot[slot].outcome == SLOT_OLDER_KEPT) {
            char date[DATELEN + 1];
            strdate(date, rep->slot[slot].refused_epoch);
            date[DATE_DAY] = '\0';
            std::printf("%s  older kept: slot %d (%s refused)\n", text, slot, date);
        } else if (f.objects > 1) {
            char num[sizeof pickrow::catno];
            shown_text(num, sel.pl.rows[f.row].catno, sizeof num - 1);
            std::printf("%s  names %d objects: the newest set, %s, copied\n", text, f.objects, num);
        }
    }
}

// RELOAD of the objects that a select file lists: the newest set of each,
// read again from the bulletin, each into the slot of its line (the k-th
// line that repeats no earlier one into the range's k-th slot); a slot
// whose object the bulletin lacks keeps what it holds, and the slots past
// the file's lines get placeholders as RELOAD gives them. Nothing is
// written when no object was found.
int batch_select(const batchrun& run, scratch& s, batchdone& done) {
    char shown[sizeof df.name];
    shown_fname(shown, run.select);
    static selectrun sel;
    sel.want.n = 0;
    // Only a regular file of a sensible size: /dev/zero would never end.
    int err = 0;
    FILE* f = fopen_regular(run.select, "r", &err);
    struct stat st;
    if (f && fstat(fileno(f), &st) == 0 && st.st_size > SELECT_FILE_MAX) err = EFBIG;
    if (!f || err != 0 || select_read(sel.want, f) != 0) {
        if (f && err == 0) err = errno;
        if (f) std::fclose(f);
        std::fprintf(stderr, "orbmend: cannot read select file %s: %s\n", shown,
                     err == REG_NOT_REGULAR ? "Not a regular file" : std::strerror(err));
        return BATCH_FAILED;
    }
    std::fclose(f);
    if (open_bulletin(&done.bulletin) != BATCH_OK) return BATCH_FAILED;
    int a, b, lo, hi;
    batch_numbers(run, &a, &b);
    const int slots = slot_range(a, b, &lo, &hi) ? hi - lo + 1 : 0;
    if (slots == 0) lo = 1, hi = 0;
    const runsource src = bulletin_source(run);
    const int r = picklist_read(sel.pl, src, slots, s);
    if (r < 0) return bulletin_read(r, s);
    if (r != PICK_OK) {
        bulletin_failed("cannot read bulletin", r == PICK_READERR ? std::strerror(s.readerr)
                                                : r == PICK_NOMEM ? "not enough memory for the list of its sets"
                                                                  : "it cannot be read again");
        close_chan(df);
        return BATCH_FAILED;
    }
    sel.found.assign(sel.want.n, selectfound{});
    sel.slot.assign(sel.want.n, -1);
    sel.repeat.assign(sel.want.n, 0);
    select_match(sel.pl, sel.want, sel.found.data());
    const int first = lo + select_slots(sel.want, lo, hi, sel.slot.data(), sel.repeat.data());
    int rows[NSLOTS], target[NSLOTS];
    int n = 0;
    for (size_t i = 0; i < sel.want.n; i++) {
        if (sel.repeat[i] || sel.slot[i] < 0 || sel.found[i].row < 0 || sel.found[i].again) continue;
        rows[n] = sel.found[i].row;
        target[n++] = sel.slot[i];
    }
    if (n == 0) {
        batch_header(stdout, RUN_RELOAD, run.dry_run);
        select_lines(sel, nullptr);
        close_chan(df);
        std::fprintf(stderr, "orbmend: %s: nothing copied\n",
                     slots == 0 ? "the range holds no slot" : "the bulletin holds no object of the select file");
        flush_stdout();
        return BATCH_FAILED;
    }
    const int rr = pick_reread(sel.pl, rows, n, src, s);
    if (rr != PICK_OK) {
        bulletin_failed("cannot read bulletin", rr == PICK_READERR   ? std::strerror(s.readerr)
                                                : rr == PICK_CHANGED ? "it changed while it was read"
                                                                     : "it cannot be read again");
        close_chan(df);
        return BATCH_FAILED;
    }
    if (bulletin_read(0, s) != BATCH_OK) return BATCH_FAILED;
    int seed;
    if (batch_load(1, &seed) != BATCH_OK) return BATCH_FAILED;
    done.rep = selectzn(lo, hi, first, target, n, s);
    done.lines = [&rep = done.rep] { select_lines(sel, &rep); };
    return BATCH_OK;
}

// LIST f, to standard output.
int batch_list(const batchrun& run) {
    int a, b;
    batch_numbers(run, &a, &b);
    int seed;
    if (pair_there() != BATCH_OK || batch_load(1, &seed) != BATCH_OK) return BATCH_FAILED;
    listzn(znsn, znkep, std::min(a, b), std::max(a, b), stdout, 1);
    return flush_stdout();
}

// How many times a run does its command on a pair that other runs keep saving.
constexpr int BATCH_TRIES = 3;
constexpr char REDONE_LINE[] = "redone on the pair another run had saved";

// A save that failed only because another copy of the program saved the
// pair after this run read it.
bool lost_to_another_run(const znreport& r) {
    bool changed = false;
    for (int k : {ZN_SF, ZN_KF}) {
        if (!r.due[k] || r.err[k] == 0 || r.err[k] == SAVE_HELD) continue;
        if (r.err[k] != SAVE_CHANGED) return false;
        changed = true;
    }
    return changed;
}

// The pair as the other copy saved it: its save is waited for, and the
// files are to be read again, memory being no newer than they are now.
void forget_working_set() {
    const char* const names[] = {sf.name, kf.name};
    dir_locks settled;
    lock_dirs_of(settled, names, 2);
    sf.chflag = kf.chflag = 0;
}

// UPDATE and RELOAD: the command, its save, then its report and the exit.
// Another copy of the program that saved the pair first makes the run do
// its command again on the pair that copy left, up to BATCH_TRIES times in
// all; after that, or on any other failure of the save, the rescue of the
// exit routine and status 2.
int batch_command(const batchrun& run, scratch& s) {
    static batchdone done;
    for (int attempt = 1;; attempt++) {
        done.lines = {};
        int rc;
        if (run.mode == BATCH_UPDATE) {
            rc = batch_update(run, s, done);
        } else if (run.select[0]) {
            rc = batch_select(run, s, done);
        } else {
            rc = batch_reload(run, s, done);
        }
        if (rc != BATCH_OK) return rc;
        const bool redone = attempt > 1;
        const auto lines = [&] {
            if (redone) std::printf("%s\n", REDONE_LINE);
            if (done.lines) done.lines();
        };
        if (run.dry_run) {
            batch_report(stdout, done.rep, true, run.stale_days, lines);
            return flush_stdout();
        }
        for (ifile* f : {&df, &sf, &kf, &lf}) close_chan(*f);
        stopsignals_hold();
        znreport r = zn_due(false);
        const bool failed = zn_writeback(r, false) != 0;
        if (failed && attempt < BATCH_TRIES && lost_to_another_run(r)) {
            // Nothing was written: a stop asked for during the save ends the run now.
            stopsignals_release();
            forget_working_set();
            continue;
        }
        batch_report(stdout, done.rep, false, run.stale_days, lines);
        rc = flush_stdout();
        if (!failed) report_backups(r);
        proc_exit(after_save(r, failed ? report_unsaved(r) : rc));
    }
}

}  // namespace

int runbatch(const batchrun& run) {
    // A reader of the report that goes away must not end the program before
    // it saves: the write fails instead, and the status tells.
    std::signal(SIGPIPE, SIG_IGN);
    stopsignals_arm();
    // One command a run: the read's state lives as long as it.
    static scratch s;
    switch (run.mode) {
    case BATCH_UPDATE:
    case BATCH_RELOAD: return batch_command(run, s);
    case BATCH_LIST: return batch_list(run);
    default: return BATCH_FAILED;
    }
}
