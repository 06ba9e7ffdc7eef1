// PICK on a 30,000-entry bulletin made of the real sample, in both formats,
// driven through its screen by scripted keys as a user types them:
// "open_ms" is the time from the format key to the pick list waiting for
// its first key (the bulletin read into the list, the slot column, the
// first screen drawn), "key_ms" the slowest filter key (a character,
// Backspace or Ctrl-U) from the key to the redrawn list waiting for the
// next, "key_mean_ms" their mean; "bytes_per_set" what the list keeps of a
// set. The run fails when the list does not open within 100 ms or a key
// takes 10 ms or more.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "bulletins.h"
#include "commands/commands.h"
#include "engine/picklist.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "readers/bformat.h"
#include "readers/scratch.h"
#include "store/ifile.h"

namespace {

using steady = std::chrono::steady_clock;

constexpr long ENTRIES = 30000;
constexpr double OPEN_LIMIT_MS = 100.0;
constexpr double KEY_LIMIT_MS = 10.0;
constexpr int CTRL_U = 21;

session ss;

// Keys from a script, with the moments each was asked for and given.
struct TimedKeys : ConsoleBackend {
    std::deque<int> keys;
    std::vector<steady::time_point> asked, given;
    int read_key() override {
        asked.push_back(steady::now());
        int k = K_ESC;
        if (!keys.empty()) {
            k = keys.front();
            keys.pop_front();
        }
        given.push_back(steady::now());
        return k;
    }
    bool key_waiting() override { return false; }
    void drop_keys() override {}
    void bell() override {}
};

double ms(steady::time_point a, steady::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The keys typed in the list after it opened: a name typed, taken back,
// a catalogue number, a filter that matches nothing, then all cleared.
const std::vector<int> FILTER_KEYS = {'n', 'o', 'a', 'a', ' ',  '1',    K_BS, K_BS, K_BS, K_BS, K_BS,  K_BS,
                                      '2', '5', '5', 'x', K_BS, CTRL_U, 'S',  'L',  '-',  '8',  CTRL_U};

void run_pick(benchmark::State& state, const bench::Sample& sample, char format) {
    bench::BulletinFile file(sample, ENTRIES);
    if (!file.why().empty()) {
        state.SkipWithError(file.why().c_str());
        return;
    }
    char dir[] = "/tmp/orbmend-bench-pick-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("cannot make a directory for the Zenora files");
        return;
    }
    // The bulletin by its full name, which its prompt offers; no Zenora files (placeholders).
    ifile_reset();
    if (file.path().size() >= sizeof df.name) {
        state.SkipWithError("the bulletin's name is too long");
        return;
    }
    std::snprintf(df.name, sizeof df.name, "%s", file.path().c_str());
    std::snprintf(df.dname, sizeof df.dname, "%s", file.path().c_str());
    std::snprintf(sf.name, sizeof sf.name, "%s/stnmfile", dir);
    std::snprintf(kf.name, sizeof kf.name, "%s/kepfile", dir);
    TimedKeys keys;
    console_set_backend(&keys);
    double open_sum = 0, key_sum = 0, key_worst = 0;
    long key_count = 0;
    for (auto _ : state) {
        keys.keys = {K_ENTER, K_ENTER, format};
        keys.keys.insert(keys.keys.end(), FILTER_KEYS.begin(), FILTER_KEYS.end());
        keys.keys.push_back(K_ESC);
        keys.asked.clear();
        keys.given.clear();
        // The range and the bulletin's name are taken with Enter; the third key is the format.
        const size_t format_read = 2;
        dopick(ss);
        if (df.chan) std::fclose(df.chan);
        df.chan = nullptr;
        if (keys.asked.size() < format_read + FILTER_KEYS.size() + 2) {
            state.SkipWithError("the pick list did not take its keys");
            break;
        }
        const double open = ms(keys.given[format_read], keys.asked[format_read + 1]);
        open_sum += open;
        state.SetIterationTime(open / 1e3);
        for (size_t k = 0; k < FILTER_KEYS.size(); k++) {
            const size_t at = format_read + 1 + k;
            const double t = ms(keys.given[at], keys.asked[at + 1]);
            key_sum += t;
            key_count++;
            if (t > key_worst) key_worst = t;
        }
    }
    console_set_backend(nullptr);
    rmdir(dir);
    const double runs = static_cast<double>(state.iterations());
    state.counters["entries"] = ENTRIES;
    state.counters["MB"] = file.megabytes();
    state.counters["open_ms"] = open_sum / runs;
    state.counters["key_ms"] = key_worst;
    state.counters["key_mean_ms"] = key_count ? key_sum / static_cast<double>(key_count) : 0;
    state.counters["bytes_per_set"] = static_cast<double>(sizeof(pickrow) + sizeof(int));
    if (open_sum / runs >= OPEN_LIMIT_MS) state.SkipWithError("the pick list took 100 ms or more to open");
    if (key_worst >= KEY_LIMIT_MS) state.SkipWithError("a filter key took 10 ms or more");
}

void BM_PickNasa(benchmark::State& s) { run_pick(s, bench::NASA_SAMPLE, '1'); }
void BM_PickAmsat(benchmark::State& s) { run_pick(s, bench::AMSAT_SAMPLE, '2'); }

}  // namespace

BENCHMARK(BM_PickNasa)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_PickAmsat)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
