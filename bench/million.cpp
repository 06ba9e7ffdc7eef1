// UPDATE of slots 0 to 99 from 1,000,000 NASA sets (about 165 MB) made of
// the real sample. Each run is a child process, so that its peak resident
// memory ("peak_RSS_MB", the kernel's count for the child) is the UPDATE's
// own; "start_RSS_MB" is what the child held before the UPDATE began.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "bulletins.h"
#include "engine/updreport.h"
#include "engine/updwindows.h"
#include "platform/attrs.h"
#include "readers/formats.h"
#include "readers/rd_nasa.h"
#include "readers/scratch.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;
UpdReport report;

constexpr long ENTRIES = 1000000;

// What a child reports through its pipe.
struct Run {
    double secs;
    long start_rss_kb;
    int result;
};

long rss_now_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The child: the working set from the first window, as after a RELOAD, then
// the timed UPDATE.
[[noreturn]] void child(const char* path, int out) {
    Run run{0, 0, -100};
    df.chan = std::fopen(path, "r");
    if (df.chan) {
        clrzn(znsn, znkep, 0, NSLOTS - 1);
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        if (rd_nasa(df.chan, rs, 0) >= 0) {
            zncpy(znsn, znkep, 0, NSLOTS - 1, rs.tznsn, rs.tznkep, 0);
            for (int i = 0; i < NSLOTS; i++) update[i] = ATTR_NORMAL;
            report_start(report, RUN_UPDATE, 0, NSLOTS - 1, znkep);
            run.start_rss_kb = rss_now_kb();
            auto t0 = std::chrono::steady_clock::now();
            std::rewind(df.chan);
            run.result = updwindows(runsource{df.chan, format_named("nasa")}, 0, NSLOTS - 1, 0, rs, report);
            run.secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
    }
    ssize_t w = write(out, &run, sizeof run);
    _exit(w == sizeof run ? 0 : 1);
}

void BM_UpdateMillionNasa(benchmark::State& state) {
    bench::BulletinFile file(bench::NASA_SAMPLE, ENTRIES);
    if (!file.why().empty()) {
        state.SkipWithError(file.why().c_str());
        return;
    }
    double peak_mb = 0;
    double start_mb = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("cannot make a pipe");
            return;
        }
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid < 0) {
            state.SkipWithError("cannot start a child");
            return;
        }
        if (pid == 0) {
            close(fds[0]);
            child(file.path().c_str(), fds[1]);
        }
        close(fds[1]);
        Run run{};
        ssize_t got = read(fds[0], &run, sizeof run);
        close(fds[0]);
        int status = 0;
        rusage u{};
        wait4(pid, &status, 0, &u);
        if (got != sizeof run || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || run.result != 0) {
            state.SkipWithError("the UPDATE in the child failed");
            return;
        }
        state.SetIterationTime(run.secs);
        const double rss_mb = static_cast<double>(u.ru_maxrss) / 1024.0;
        if (rss_mb > peak_mb) peak_mb = rss_mb;
        start_mb = static_cast<double>(run.start_rss_kb) / 1024.0;
    }
    state.counters["entries"] = ENTRIES;
    state.counters["MB"] = file.megabytes();
    state.counters["peak_RSS_MB"] = peak_mb;
    state.counters["start_RSS_MB"] = start_mb;
}

}  // namespace

BENCHMARK(BM_UpdateMillionNasa)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
