#include "app/batch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/batchreport.h"
#include "app/pexit.h"
#include "engine/bulletincheck.h"
#include "engine/listzn.h"
#include "engine/picklist.h"
#include "engine/pickselect.h"
#include "engine/updrun.h"
#include "platform/regfile.h"
#include "platform/shown.h"
#include "platform/spool.h"
#include "platform/stopsignals.h"
#include "readers/formats.h"
#include "readers/rd_nasa.h"
#include "shell/getrange.h"
#include "shell/header.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"
#include "store/workset.h"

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
// see the same bytes.
int open_bulletin() {
    int err = 0;
    int stage = SPOOL_OPEN;
    df.chan = spool_open(df.name, &err, &stage);
    if (df.chan) return BATCH_OK;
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
        if (format_fault(err, name, text, sizeof text)) {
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

// The report, then the save of the exit routine (with its rescue and status
// 2 when a file cannot be written), unless this is a dry run.
int finish(const batchrun& run, const UpdReport& rep, const std::function<void()>& told = {}) {
    batch_report(stdout, rep, run.dry_run, told);
    int rc = flush_stdout();
    if (run.dry_run) return rc;
    stopsignals_hold();
    pexit(rc, false, after_save);
}

int batch_update(const batchrun& run, scratch& s) {
    if (pair_there() != BATCH_OK || open_bulletin() != BATCH_OK) return BATCH_FAILED;
    s.igflag = 0;
    int a, b, lo, hi;
    batch_numbers(run, &a, &b);
    slot_range(a, b, &lo, &hi);
    int seed;
    if (batch_load(0, &seed) != BATCH_OK) {
        close_chan(df);
        return BATCH_FAILED;
    }
    const UpdReport rep = updatezn(bulletin_source(run), lo, hi, seed, s);
    if (bulletin_read(rep.end, s) != BATCH_OK) return BATCH_FAILED;
    // The windows stopped before the bulletin's end: what was merged is not
    // the bulletin's whole word, so it is not written.
    if (rep.end != WINDOWS_DONE) {
        bulletin_failed("cannot read bulletin", "stopped before its end");
        return BATCH_FAILED;
    }
    return finish(run, rep);
}

int batch_reload(const batchrun& run, scratch& s) {
    int a, b;
    batch_numbers(run, &a, &b);
    char range[sizeof run.range];
    std::memcpy(range, run.range, sizeof range);
    rangelower(range);
    s.igflag = std::strchr(range, 'i') != nullptr;
    clrzn(s.tznsn, s.tznkep, 0, NSLOTS - 1);
    if (open_bulletin() != BATCH_OK) return BATCH_FAILED;
    int err = reloadread(bulletin_source(run), s);
    if (bulletin_read(err, s) != BATCH_OK) return BATCH_FAILED;
    int seed;
    if (batch_load(1, &seed) != BATCH_OK) return BATCH_FAILED;
    return finish(run, reloadzn(a, b, s));
}

// What became of each wanted object that is not simply copied, one line
// each: the bulletin lacks it, an earlier line wants it, the range has no
// slot left for it, or its name is that of several objects.
void select_lines(const picklist& pl, const selectfile& want, const selectfound* found, const char* room) {
    for (size_t i = 0; i < want.n; i++) {
        char text[SELECT_TEXT_MAX + 1];
        shown_text(text, want.want[i].text, SELECT_TEXT_MAX);
        const selectfound& f = found[i];
        if (f.row < 0) {
            std::printf("%s  not found\n", text);
        } else if (!room[i]) {
            std::printf("%s  no slot left in the range\n", text);
        } else if (f.again) {
            std::printf("%s  listed before: copied once\n", text);
        } else if (f.objects > 1) {
            char num[sizeof pickrow::catno];
            shown_text(num, pl.rows[f.row].catno, sizeof num - 1);
            std::printf("%s  names %d objects: the newest set, %s, copied\n", text, f.objects, num);
        }
    }
}

// RELOAD of the objects that a select file lists: the newest set of each,
// read again from the bulletin, into the range's slots in the file's order,
// then placeholders as RELOAD gives them. Nothing is written when no object
// was found.
int batch_select(const batchrun& run, scratch& s) {
    char shown[sizeof df.name];
    shown_fname(shown, run.select);
    static selectfile want;
    // Only a regular file of a sensible size: /dev/zero would never end.
    int err = 0;
    FILE* f = fopen_regular(run.select, "r", &err);
    struct stat st;
    if (f && fstat(fileno(f), &st) == 0 && st.st_size > SELECT_FILE_MAX) err = EFBIG;
    if (!f || err != 0 || select_read(want, f) != 0) {
        if (f && err == 0) err = errno;
        if (f) std::fclose(f);
        std::fprintf(stderr, "orbmend: cannot read select file %s: %s\n", shown,
                     err == REG_NOT_REGULAR ? "Not a regular file" : std::strerror(err));
        return BATCH_FAILED;
    }
    std::fclose(f);
    if (open_bulletin() != BATCH_OK) return BATCH_FAILED;
    int a, b, lo, hi;
    batch_numbers(run, &a, &b);
    const int slots = slot_range(a, b, &lo, &hi) ? hi - lo + 1 : 0;
    const runsource src = bulletin_source(run);
    static picklist pl;
    const int r = picklist_read(pl, src, slots, s);
    if (r < 0) return bulletin_read(r, s);
    if (r != PICK_OK) {
        bulletin_failed("cannot read bulletin", r == PICK_READERR ? std::strerror(s.readerr)
                                                : r == PICK_NOMEM ? "not enough memory for the list of its sets"
                                                                  : "it cannot be read again");
        close_chan(df);
        return BATCH_FAILED;
    }
    std::vector<selectfound> found(want.n);
    std::vector<char> room(want.n, 1);
    select_match(pl, want, found.data());
    int rows[NSLOTS];
    int n = 0;
    for (size_t i = 0; i < want.n; i++) {
        if (found[i].row < 0) continue;
        // Listed again: copied once if the earlier line found a slot.
        if (found[i].again) {
            room[i] = std::find(rows, rows + n, found[i].row) != rows + n;
            continue;
        }
        if (n < slots) {
            rows[n++] = found[i].row;
        } else {
            room[i] = 0;
        }
    }
    if (n == 0) {
        batch_header(stdout, RUN_RELOAD, run.dry_run);
        select_lines(pl, want, found.data(), room.data());
        close_chan(df);
        std::fprintf(stderr, "orbmend: %s: nothing copied\n",
                     slots == 0 ? "the range holds no slot" : "the bulletin holds no object of the select file");
        flush_stdout();
        return BATCH_FAILED;
    }
    const int rr = pick_reread(pl, rows, n, src, s);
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
    return finish(run, reloadzn(a, b, s), [&] { select_lines(pl, want, found.data(), room.data()); });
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

}  // namespace

int runbatch(const batchrun& run) {
    // A reader of the report that goes away must not end the program before
    // it saves: the write fails instead, and the status tells.
    std::signal(SIGPIPE, SIG_IGN);
    stopsignals_arm();
    // One command a run: the read's state lives as long as it.
    static scratch s;
    switch (run.mode) {
    case BATCH_UPDATE: return batch_update(run, s);
    case BATCH_RELOAD: return run.select[0] ? batch_select(run, s) : batch_reload(run, s);
    case BATCH_LIST: return batch_list(run);
    default: return BATCH_FAILED;
    }
}
