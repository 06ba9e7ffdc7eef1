// The work of one whole UPDATE of slots 0 to 99 from a 30,000-entry NASA
// bulletin made of the real sample: 300 windows, each a full read of the
// bulletin and a merge. Heap allocations during the runs are counted, and
// the run fails if any window allocates.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "commands/updreport.h"
#include "commands/updwindows.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

extern "C" void* __libc_malloc(size_t size);

namespace {
std::atomic<long> allocations{0};
}

// Every allocation of the process, stdio's and operator new's included, passes here.
extern "C" void* malloc(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

namespace {

constexpr int kEntries = 30000;

std::string make_bulletin() {
    std::ifstream in(std::string(ORBMEND_DATA_DIR) + "/sample-150.tle");
    std::stringstream s;
    s << in.rdbuf();
    std::string sample = s.str();
    int sets = 0;
    for (char c : sample) sets += c == '\n';
    sets /= 3;
    std::string text;
    if (sets == 0) return text;
    for (int n = 0; n < kEntries / sets; n++) text += sample;
    return text;
}

// The working set names the sample's first 100 satellites, as after a RELOAD.
void load_working_set() {
    std::rewind(df.chan);
    clrzn(tznsn, tznkep, 0, NSLOTS - 1);
    report_start(lastrun, RUN_UPDATE, 0, NSLOTS - 1, znkep);
    updwindows(1, 0, NSLOTS - 1, 1, lastrun);
}

void BM_UpdateWholeBulletin(benchmark::State& state) {
    std::string text = make_bulletin();
    if (text.empty()) {
        state.SkipWithError("no sample bulletin in " ORBMEND_DATA_DIR);
        return;
    }
    if (allocations.load() == 0) {
        state.SkipWithError("the allocation counter sees nothing");
        return;
    }
    char path[] = "/tmp/orbmend-bench-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("cannot create the bulletin");
        return;
    }
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        close(fd);
        unlink(path);
        state.SkipWithError("cannot write the bulletin");
        return;
    }
    close(fd);
    df.chan = std::fopen(path, "r");
    unlink(path);
    if (!df.chan) {
        state.SkipWithError("cannot open the bulletin");
        return;
    }
    load_working_set();
    long worst = 0;
    for (auto _ : state) {
        for (int i = 0; i < NSLOTS; i++) update[i] = 7;
        report_start(lastrun, RUN_UPDATE, 0, NSLOTS - 1, znkep);
        long before = allocations.load();
        int r = updwindows(1, 0, NSLOTS - 1, 0, lastrun);
        long made = allocations.load() - before;
        if (made > worst) worst = made;
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(znkep);
    }
    std::fclose(df.chan);
    df.chan = nullptr;
    state.counters["windows"] = kEntries / NSLOTS;
    state.counters["allocs_per_update"] = static_cast<double>(worst);
    state.counters["bulletin_MB"] = text.size() / 1e6;
    if (worst > 0) state.SkipWithError("a window allocated on the heap");
}

BENCHMARK(BM_UpdateWholeBulletin)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
