#include "app/batch.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/batchreport.h"
#include "app/cmdline.h"
#include "app/pexit.h"
#include "commands/listzn.h"
#include "commands/rdwindow.h"
#include "commands/updrun.h"
#include "commands/updwindows.h"
#include "platform/regfile.h"
#include "readers/bformat.h"
#include "readers/rd_list.h"
#include "readers/rd_nasa.h"
#include "shell/getrange.h"
#include "shell/header.h"
#include "store/ifile.h"
#include "store/loadzn.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

// The two numbers of the range text, as typed; cmdline has checked it.
void batch_numbers(int* a, int* b) {
    *a = *b = 0;
    rangenums(batch.range, BATCH_RANGE_MAX, a, b);
}

// Standard output, where the report or the listing goes, must have taken it.
int flush_stdout() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return BATCH_OK;
    std::fprintf(stderr, "orbmend: cannot write standard output: %s\n", std::strerror(errno));
    return BATCH_FAILED;
}

void bulletin_failed(const char* what, const char* why) {
    char name[sizeof df.name];
    shown_fname(name, df.name);
    std::fprintf(stderr, "orbmend: %s %s: %s\n", what, name, why);
}

int open_bulletin() {
    df.chan = std::fopen(df.name, "r");
    if (df.chan) return BATCH_OK;
    bulletin_failed("cannot open bulletin", std::strerror(errno));
    return BATCH_FAILED;
}

// The format asked for, or the one the bulletin's lines show, as the format
// menu opens on it.
int bulletin_type() { return batch.format != FORMAT_AUTO ? batch.format : bulletin_format(df.chan); }

// The bulletin, read to its end or not: a format error or a read error
// stops the command before anything is written. Closes the bulletin.
int bulletin_read(int err) {
    int rc = BATCH_OK;
    if (err < 0) {
        char name[sizeof df.name];
        shown_fname(name, df.name);
        std::fprintf(stderr, "orbmend: %s line %d: %s\n", name, nasa_errline, nasafault_what(err));
        rc = BATCH_FAILED;
    } else if (err == WINDOWS_NOMEM) {
        bulletin_failed("cannot read bulletin", "not enough memory for its numbers that jump back");
        rc = BATCH_FAILED;
    } else if (std::ferror(df.chan)) {
        bulletin_failed("cannot read bulletin", std::strerror(errno));
        rc = BATCH_FAILED;
    }
    close_chan(df);
    return rc;
}

// The working set, as the load step of the screens reads it (seed: no name
// file); a file that is there but cannot be read stops the command.
int batch_load(int kboth, int* seed) {
    const ifile* which = nullptr;
    int err = 0;
    int r = znload(kboth, &which, &err);
    if (r >= 0) {
        *seed = r;
        return BATCH_OK;
    }
    char name[sizeof df.name];
    shown_fname(name, which ? which->name : "");
    if (err == REG_NOT_REGULAR) {
        std::fprintf(stderr, "orbmend: not a regular file: %s\n", name);
    } else {
        std::fprintf(stderr, "orbmend: cannot read %s: %s\n", name, std::strerror(err));
    }
    return BATCH_FAILED;
}

// The report, then the save of the exit routine (with its rescue and status
// 2 when a file cannot be written), unless this is a dry run.
int finish() {
    batch_report(stdout);
    int rc = flush_stdout();
    if (batch.dry_run) return rc;
    pexit(rc);
}

int batch_update() {
    if (open_bulletin() != BATCH_OK) return BATCH_FAILED;
    igflag = 0;
    int a, b, lo, hi;
    batch_numbers(&a, &b);
    slot_range(a, b, &lo, &hi);
    int seed;
    if (batch_load(0, &seed) != BATCH_OK) {
        close_chan(df);
        return BATCH_FAILED;
    }
    int end = updatezn(bulletin_type(), lo, hi, seed);
    if (bulletin_read(end) != BATCH_OK) return BATCH_FAILED;
    // The windows stopped before the bulletin's end: what was merged is not
    // the bulletin's whole word, so it is not written.
    if (end != WINDOWS_DONE) {
        bulletin_failed("cannot read bulletin", "stopped before its end");
        return BATCH_FAILED;
    }
    return finish();
}

int batch_reload() {
    int a, b;
    batch_numbers(&a, &b);
    rangelower(batch.range);
    igflag = std::strchr(batch.range, 'i') != nullptr;
    clrzn(tznsn, tznkep, 0, NSLOTS - 1);
    if (open_bulletin() != BATCH_OK) return BATCH_FAILED;
    if (bulletin_read(reloadread(bulletin_type())) != BATCH_OK) return BATCH_FAILED;
    int seed;
    if (batch_load(1, &seed) != BATCH_OK) return BATCH_FAILED;
    reloadzn(a, b);
    return finish();
}

// LIST f, to standard output.
int batch_list() {
    int a, b;
    batch_numbers(&a, &b);
    int seed;
    if (batch_load(1, &seed) != BATCH_OK) return BATCH_FAILED;
    listzn(znsn, znkep, std::min(a, b), std::max(a, b), stdout, 1);
    return flush_stdout();
}

}  // namespace

int runbatch() {
    // A reader of the report that goes away must not end the program before
    // it saves: the write fails instead, and the status tells.
    std::signal(SIGPIPE, SIG_IGN);
    switch (batch.mode) {
    case BATCH_UPDATE: return batch_update();
    case BATCH_RELOAD: return batch_reload();
    case BATCH_LIST: return batch_list();
    default: return BATCH_FAILED;
    }
}
