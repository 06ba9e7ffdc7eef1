// The OMM readers in each form, on bulletins made of the real samples:
// - BM_OmmUpdate*: the UPDATE of slots 0 to 99 from 30,000 records, run as
//   the command runs it through the format table, beside one plain fgets
//   pass over the same file ("plain_ms"; "ratio" is the UPDATE's time over it).
// - BM_OmmList: PICK's list of the 30,000 CSV records ("list_ms").
// - BM_OmmMillion*: the UPDATE of 1,000,000 records in a child process,
//   whose peak resident memory is "peak_RSS_MB"; the run fails at 16 MB or more.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bulletins.h"
#include "engine/picklist.h"
#include "engine/updreport.h"
#include "engine/updrun.h"
#include "ommfiles.h"
#include "readers/formats.h"
#include "readers/omm/ommpass.h"
#include "readers/omm/ommread.h"
#include "readers/scratch.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

// Also the number that run_update and BM_OmmList check their results against: a run that yields
// any other count is reported as an error and sets no counters.
constexpr long RECORDS = 30000;
constexpr long MILLION = 1000000;
// Held against ru_maxrss / 1024, which Linux gives in kilobytes: a child that peaks at 16384 KB
// comes to exactly 16.0 and already fails.
constexpr double RSS_LIMIT_MB = 16.0;

// Shared by load_working_set, update and the list benchmark, so what one leaves in it is still
// there when the next begins; a forked child works on its own copy.
scratch rs;
ommpass pass;

// Both JSON samples go to the one JSON form, as they differ in their text and not in the reader.
// KVN leaves the switch for the last return, which gives every path a value without a default
// case.
int form_of(ommbench::Form f) {
    switch (f) {
    case ommbench::CSV: return OMM_CSV;
    case ommbench::JSON:
    case ommbench::SPACETRACK: return OMM_JSON;
    case ommbench::XML: return OMM_XML;
    case ommbench::KVN: break;
    }
    return OMM_KVN;
}

// The working set: the bulletin's first 100 records, as after a RELOAD.
bool load_working_set(FILE* f, int form) {
    std::rewind(f);
    ommreader* r = omm_open(f, form);
    if (!r) return false;
    clrzn(znsn, znkep, 0, NSLOTS - 1);
    ommpass_start(pass, r, false);
    // The window is cleared before the pass fills it, so that slots the bulletin does not reach
    // are not copied below with entries of an earlier read.
    clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
    int res = ommpass_next(pass, rs);
    omm_close(r);
    zncpy(znsn, znkep, 0, NSLOTS - 1, rs.tznsn, rs.tznkep, 0);
    return res >= 0;
}

// The real UPDATE of slots 0 to 99 through the format table's OMM row, as
// the command runs it. Returns the records read, or -1 when the bulletin is
// not read whole.
long update(FILE* f) {
    // The stream may stand at its end after plain_read or an earlier pass; without this the next
    // UPDATE would not begin at the first record.
    std::rewind(f);
    const UpdReport rep = updatezn(runsource{f, format_named("omm")}, 0, NSLOTS - 1, 0, rs);
    return rep.end != WINDOWS_DONE ? -1 : rep.sets;
}

void run_update(benchmark::State& state, ommbench::Form which) {
    ommbench::OmmFile file(which, RECORDS);
    FILE* f = ommbench::open_or_skip(state, file);
    if (!f) return;
    const int form = form_of(which);
    // Done once and outside the timing; later iterations go on from the tables as the UPDATE
    // before them left them.
    if (!load_working_set(f, form)) {
        state.SkipWithError("cannot read the bulletin");
        std::fclose(f);
        return;
    }
    double secs = 0, plain = 0;
    long sets = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        sets = update(f);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(znkep);
        secs += s;
        state.SetIterationTime(s);
        // Read after the clock has stopped, once for each UPDATE, so the two sums cover the same
        // number of passes.
        plain += bench::plain_read(f);
    }
    std::fclose(f);
    if (sets != RECORDS) {
        state.SkipWithError("the bulletin was not read whole");
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["records"] = RECORDS;
    state.counters["MB"] = file.megabytes();
    state.counters["plain_ms"] = plain / runs * 1e3;
    // No division by the runs is needed, since they cancel: 3 s of UPDATEs over 0.5 s of plain
    // reads is 6, however many iterations there were.
    state.counters["ratio"] = secs / plain;
}

void BM_OmmUpdateCsv(benchmark::State& s) { run_update(s, ommbench::CSV); }
void BM_OmmUpdateJson(benchmark::State& s) { run_update(s, ommbench::JSON); }
void BM_OmmUpdateSpacetrackJson(benchmark::State& s) { run_update(s, ommbench::SPACETRACK); }
void BM_OmmUpdateXml(benchmark::State& s) { run_update(s, ommbench::XML); }
void BM_OmmUpdateKvn(benchmark::State& s) { run_update(s, ommbench::KVN); }

void BM_OmmList(benchmark::State& state) {
    ommbench::OmmFile file(ommbench::CSV, RECORDS);
    FILE* f = ommbench::open_or_skip(state, file);
    if (!f) return;
    double secs = 0;
    size_t rows = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::rewind(f);
        picklist pl;
        const int r = picklist_read(pl, runsource{f, format_named("omm")}, NSLOTS, rs);
        // Taken while pl is still alive, so releasing the list is not part of the time.
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // A failed read counts as 0 rows, so that the check after the loop catches it.
        rows = r == PICK_OK ? pl.nrows : 0;
        secs += s;
        state.SetIterationTime(s);
    }
    std::fclose(f);
    if (rows != static_cast<size_t>(RECORDS)) {
        state.SkipWithError("the bulletin was not read whole");
        return;
    }
    state.counters["list_ms"] = secs / static_cast<double>(state.iterations()) * 1e3;
}

// What a child reports through its pipe.
struct Run {
    double secs;
    long records;
};

// Opens the file by its path for a stream of its own and leaves through _exit, which runs no
// destructors or exit handlers: the parent's OmmFile copy here must not remove the bulletin. If
// the file cannot be opened, records stays -1 and the parent rejects the run.
[[noreturn]] void child(const char* path, int out) {
    Run run{0, -1};
    FILE* f = std::fopen(path, "r");
    if (f) {
        auto t0 = std::chrono::steady_clock::now();
        run.records = update(f);
        run.secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    ssize_t w = write(out, &run, sizeof run);
    _exit(w == sizeof run ? 0 : 1);
}

void run_million(benchmark::State& state, ommbench::Form which) {
    ommbench::OmmFile file(which, MILLION);
    if (!file.why().empty()) {
        state.SkipWithError(file.why().c_str());
        return;
    }
    double peak_mb = 0, secs = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("cannot make a pipe");
            return;
        }
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            child(file.path().c_str(), fds[1]);
        }
        // The parent must give up its write end before reading; otherwise a child that died
        // without writing would leave the read waiting for ever.
        close(fds[1]);
        Run run{0, -1};
        ssize_t got = read(fds[0], &run, sizeof run);
        close(fds[0]);
        int status = 0;
        rusage u{};
        // A failed fork is tested first, because wait4 with -1 would wait for any child. A failed
        // read gives -1, which turns into a huge unsigned value in the comparison and so differs
        // from the size too.
        if (pid < 0 || wait4(pid, &status, 0, &u) != pid || got != sizeof run || run.records != MILLION) {
            state.SkipWithError("the child did not read the bulletin whole");
            return;
        }
        state.SetIterationTime(run.secs);
        secs += run.secs;
        const double mb = static_cast<double>(u.ru_maxrss) / 1024.0;
        if (mb > peak_mb) peak_mb = mb;
    }
    state.counters["MB"] = file.megabytes();
    state.counters["records"] = MILLION;
    state.counters["peak_RSS_MB"] = peak_mb;
    state.counters["s"] = secs / static_cast<double>(state.iterations());
    // Comes after the counters are set and looks at the largest peak of all iterations.
    if (peak_mb >= RSS_LIMIT_MB) state.SkipWithError("the read took 16 MB or more");
}

void BM_OmmMillionCsv(benchmark::State& s) { run_million(s, ommbench::CSV); }
void BM_OmmMillionJson(benchmark::State& s) { run_million(s, ommbench::JSON); }
void BM_OmmMillionXml(benchmark::State& s) { run_million(s, ommbench::XML); }
void BM_OmmMillionKvn(benchmark::State& s) { run_million(s, ommbench::KVN); }

}  // namespace

// With manual time the framework counts only what SetIterationTime was given, so the plain reads
// between the UPDATEs add nothing to the reported time.
BENCHMARK(BM_OmmUpdateCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_OmmUpdateJson)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_OmmUpdateSpacetrackJson)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_OmmUpdateXml)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_OmmUpdateKvn)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_OmmList)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
// One iteration is fixed here, so "s" is the time of that single child and the peak is its own.
BENCHMARK(BM_OmmMillionCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_OmmMillionJson)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_OmmMillionXml)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_OmmMillionKvn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
