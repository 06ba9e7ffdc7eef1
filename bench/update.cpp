// UPDATE of slots 0 to 99 from a 30,000-entry bulletin made of the real
// sample, in both formats, beside one plain fgets pass over the same file:
// "plain_ms" is that pass, "ratio" the UPDATE's time over it. Heap
// allocations during the runs are counted, and the run fails if an UPDATE of
// such an in-order bulletin allocates.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "bulletins.h"
#include "engine/updreport.h"
#include "engine/updwindows.h"
#include "platform/attrs.h"
#include "readers/formats.h"
#include "readers/scratch.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

extern "C" void* __libc_malloc(size_t size);

namespace {

// The state of the reads, and the report of the run.
scratch rs;
UpdReport report;
std::atomic<long> allocations{0};
}  // namespace

// Every allocation of the process, stdio's and operator new's included, passes here.
extern "C" void* malloc(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

namespace {

constexpr long ENTRIES = 30000;

// The working set names the bulletin's first 100 satellites, as after a RELOAD.
void load_working_set(const bformat* type) {
    std::rewind(df.chan);
    clrzn(znsn, znkep, 0, NSLOTS - 1);
    report_start(report, RUN_UPDATE, 0, NSLOTS - 1, znkep);
    updwindows(runsource{df.chan, type, nullptr}, 0, NSLOTS - 1, 1, rs, report);
}

void run_update(benchmark::State& state, const bench::Sample& sample, const bformat* type) {
    bench::BulletinFile file(sample, ENTRIES);
    if (!file.why().empty()) {
        state.SkipWithError(file.why().c_str());
        return;
    }
    if (allocations.load() == 0) {
        state.SkipWithError("the allocation counter sees nothing");
        return;
    }
    df.chan = std::fopen(file.path().c_str(), "r");
    if (!df.chan) {
        state.SkipWithError("cannot open the bulletin");
        return;
    }
    load_working_set(type);
    long worst = 0;
    double update_secs = 0;
    double plain_secs = 0;
    for (auto _ : state) {
        for (int i = 0; i < NSLOTS; i++) update[i] = ATTR_NORMAL;
        report_start(report, RUN_UPDATE, 0, NSLOTS - 1, znkep);
        long before = allocations.load();
        auto t0 = std::chrono::steady_clock::now();
        std::rewind(df.chan);
        int r = updwindows(runsource{df.chan, type, nullptr}, 0, NSLOTS - 1, 0, rs, report);
        auto t1 = std::chrono::steady_clock::now();
        long made = allocations.load() - before;
        if (made > worst) worst = made;
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(znkep);
        double secs = std::chrono::duration<double>(t1 - t0).count();
        update_secs += secs;
        state.SetIterationTime(secs);
        plain_secs += bench::plain_read(df.chan);
    }
    std::fclose(df.chan);
    df.chan = nullptr;
    double runs = static_cast<double>(state.iterations());
    state.counters["entries"] = ENTRIES;
    state.counters["MB"] = file.megabytes();
    state.counters["plain_ms"] = plain_secs / runs * 1e3;
    state.counters["ratio"] = update_secs / plain_secs;
    state.counters["allocs"] = static_cast<double>(worst);
    if (worst > 0) state.SkipWithError("an UPDATE allocated on the heap");
}

void BM_UpdateNasa(benchmark::State& s) { run_update(s, bench::NASA_SAMPLE, format_named("nasa")); }
void BM_UpdateAmsat(benchmark::State& s) { run_update(s, bench::AMSAT_SAMPLE, format_named("amsat")); }

}  // namespace

BENCHMARK(BM_UpdateNasa)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_UpdateAmsat)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
