// UPDATE's reads of a 30,000-entry bulletin: every window from offset 0 to
// 29900, each re-reading the bulletin from its start, for both formats.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "readers/rd_list.h"
#include "readers/rd_nasa.h"
#include "store/fieldbits.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

constexpr int ENTRIES = 30000;

std::string sample(const char* name) {
    std::string path = std::string(ORBMEND_DATA_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The real sample repeated until the bulletin holds ENTRIES entries.
const std::string& bulletin(bool nasa) {
    static std::string text[2];
    std::string& t = text[nasa];
    if (t.empty()) {
        std::string one = sample(nasa ? "sample-150.tle" : "sample-amsat-30.txt");
        int per = nasa ? 150 : 30;
        for (int i = 0; i < ENTRIES / per; i++) t += one;
    }
    return t;
}

// The bulletin as a stream read from memory; null, with the run skipped, when it cannot be had.
FILE* open_bulletin(benchmark::State& state, bool nasa) {
    const std::string& text = bulletin(nasa);
    if (text.empty()) {
        state.SkipWithError("no sample bulletin in " ORBMEND_DATA_DIR);
        return nullptr;
    }
    FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!f) state.SkipWithError("fmemopen failed");
    return f;
}

using Reader = int (*)(FILE*, sat_name*, kepfile*, int);

void update_windows(benchmark::State& state, bool nasa) {
    FILE* f = open_bulletin(state, nasa);
    if (!f) return;
    Reader rd = nasa ? rd_nasa : rd_list;
    int last = -1;
    for (auto _ : state) {
        for (int off = 0; off < ENTRIES; off += 100) {
            std::rewind(f);
            clrzn(tznsn, tznkep, 0, 99);
            last = rd(f, tznsn, tznkep, off);
            benchmark::DoNotOptimize(tznkep);
        }
    }
    std::fclose(f);
    if (last != 0 || dataflg[99] != DF_NASA3) state.SkipWithError("the last window was not read whole");
    state.counters["entries"] = benchmark::Counter(ENTRIES, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes"] =
        benchmark::Counter(static_cast<double>(bulletin(nasa).size()), benchmark::Counter::kIsIterationInvariant);
}

// What reading the whole bulletin once costs, line by line, with nothing done.
void read_lines(benchmark::State& state, bool nasa) {
    FILE* f = open_bulletin(state, nasa);
    if (!f) return;
    char line[81];
    for (auto _ : state) {
        std::rewind(f);
        while (std::fgets(line, sizeof line, f)) benchmark::DoNotOptimize(line);
    }
    std::fclose(f);
    state.counters["entries"] = benchmark::Counter(ENTRIES, benchmark::Counter::kIsIterationInvariantRate);
}

// One window near the end: all but 100 entries are outside it.
void last_window(benchmark::State& state, bool nasa) {
    FILE* f = open_bulletin(state, nasa);
    if (!f) return;
    Reader rd = nasa ? rd_nasa : rd_list;
    for (auto _ : state) {
        std::rewind(f);
        benchmark::DoNotOptimize(rd(f, tznsn, tznkep, ENTRIES - 100));
    }
    std::fclose(f);
    state.counters["entries"] = benchmark::Counter(ENTRIES, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_UpdateNasa(benchmark::State& s) { update_windows(s, true); }
void BM_UpdateAmsat(benchmark::State& s) { update_windows(s, false); }
void BM_ReadLinesNasa(benchmark::State& s) { read_lines(s, true); }
void BM_ReadLinesAmsat(benchmark::State& s) { read_lines(s, false); }
void BM_LastWindowNasa(benchmark::State& s) { last_window(s, true); }
void BM_LastWindowAmsat(benchmark::State& s) { last_window(s, false); }

}  // namespace

BENCHMARK(BM_UpdateNasa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAmsat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesNasa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesAmsat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastWindowNasa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastWindowAmsat)->Unit(benchmark::kMillisecond);
