// What the readers cost per entry, read in one pass as UPDATE reads them:
// 30,000 entries of the real samples in both formats, every number read.
// BM_ReaderCost gives both figures and their ratio from one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bulletins.h"
#include "readers/nasapass.h"
#include "readers/scratch.h"
#include "readers/textpass.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

constexpr long ENTRIES = 30000;

nasapass npass;
textpass lpass;

// One pass over the bulletin; returns its entries, or -1 when it is not read whole.
long read_nasa(FILE* f) {
    std::rewind(f);
    nasapass_start(npass, f);
    long sets = 0;
    for (int r = 1; r == 1;) {
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        r = nasapass_next(npass, rs);
        if (r < 0) return -1;
        for (int k = 0; k < NSLOTS; k++) {
            nasapass_finish(npass, k, rs.tznkep);
            sets += rs.dataflg[k] != 0;
        }
        benchmark::DoNotOptimize(rs.tznkep);
    }
    return sets;
}

long read_amsat(FILE* f) {
    std::rewind(f);
    textpass_start(lpass, f, rs.igflag, rs.elflag);
    long entries = 0;
    for (int r = TEXTPASS_MORE; r == TEXTPASS_MORE;) {
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        r = textpass_next(lpass, rs);
        if (r == TEXTPASS_BACK) return -1;
        for (uint16_t m : rs.dataflg) entries += m != 0;
        benchmark::DoNotOptimize(rs.tznkep);
    }
    return entries;
}

// The files of both formats, open, or the reason they are not.
struct Files {
    bench::BulletinFile nasa{bench::NASA_SAMPLE, ENTRIES};
    bench::BulletinFile amsat{bench::AMSAT_SAMPLE, ENTRIES};
    FILE* fn = nullptr;
    FILE* fa = nullptr;
    const char* why = nullptr;
    Files() {
        if (!nasa.why().empty()) why = nasa.why().c_str();
        if (!amsat.why().empty()) why = amsat.why().c_str();
        if (why) return;
        fn = std::fopen(nasa.path().c_str(), "r");
        fa = std::fopen(amsat.path().c_str(), "r");
        if (!fn || !fa) why = "cannot open the bulletins";
    }
    ~Files() {
        if (fn) std::fclose(fn);
        if (fa) std::fclose(fa);
    }
};

double seconds(long (*read)(FILE*), FILE* f, long* entries) {
    auto t0 = std::chrono::steady_clock::now();
    *entries = read(f);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ReaderCost(benchmark::State& state) {
    Files files;
    if (files.why) {
        state.SkipWithError(files.why);
        return;
    }
    double nasa = 0, amsat = 0;
    long n = 0, a = 0;
    for (auto _ : state) {
        double sn = seconds(read_nasa, files.fn, &n);
        double sa = seconds(read_amsat, files.fa, &a);
        nasa += sn;
        amsat += sa;
        state.SetIterationTime(sn + sa);
    }
    if (n != ENTRIES || a != ENTRIES) {
        state.SkipWithError("the bulletins were not read whole");
        return;
    }
    double runs = static_cast<double>(state.iterations());
    state.counters["nasa_ns_per_set"] = nasa / runs / ENTRIES * 1e9;
    state.counters["amsat_ns_per_entry"] = amsat / runs / ENTRIES * 1e9;
    state.counters["ratio"] = amsat / nasa;
}

}  // namespace

BENCHMARK(BM_ReaderCost)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
