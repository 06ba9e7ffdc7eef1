// Listing and sorting a directory of 10,000 files, as the file-name prompt
// does for a pattern: search, chunked listing, name sort, release.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "files/flist.h"
#include "files/qsdir.h"

namespace {

constexpr int FILES = 10000;

// The directory, made once; names in a scrambled order of creation. A plain
// array, so that it outlives the clean-up at exit.
char dir_path[32];

const char* bench_dir() {
    if (!dir_path[0]) {
        std::snprintf(dir_path, sizeof dir_path, "/tmp/orbmend-bench-XXXXXX");
        if (!mkdtemp(dir_path)) {
            dir_path[0] = '\0';
            return dir_path;
        }
        for (int i = 0; i < FILES; i++) {
            char path[128];
            std::snprintf(path, sizeof path, "%s/sat%05d.txt", dir_path, (i * 7919) % FILES);
            if (FILE* f = std::fopen(path, "w")) std::fclose(f);
        }
    }
    return dir_path;
}

void remove_dir(const std::string& d) {
    if (DIR* dp = opendir(d.c_str())) {
        while (dirent* e = readdir(dp)) {
            if (e->d_name[0] == '.') continue;
            unlink((d + "/" + e->d_name).c_str());
        }
        closedir(dp);
    }
    rmdir(d.c_str());
}

// The pattern the prompt is given for the directory; empty, with the run
// skipped, when the directory cannot be made.
std::string bench_pattern(benchmark::State& state) {
    if (!bench_dir()[0]) {
        state.SkipWithError("cannot make the directory");
        return "";
    }
    return std::string(bench_dir()) + "/*.TXT";
}

void BM_ListAndSort(benchmark::State& state) {
    std::string pattern = bench_pattern(state);
    if (pattern.empty()) return;
    for (auto _ : state) {
        flist_owner chunks(&flist);
        getflist(&flist, pattern.c_str(), 0);
        qsdir(&flist);
        benchmark::DoNotOptimize(flist.files[0].ff_name[0]);
    }
    state.SetItemsProcessed(state.iterations() * FILES);
}
BENCHMARK(BM_ListAndSort)->Unit(benchmark::kMillisecond);

void BM_ListOnly(benchmark::State& state) {
    std::string pattern = bench_pattern(state);
    if (pattern.empty()) return;
    for (auto _ : state) {
        flist_owner chunks(&flist);
        getflist(&flist, pattern.c_str(), 0);
        benchmark::DoNotOptimize(flist.count);
    }
}
BENCHMARK(BM_ListOnly)->Unit(benchmark::kMillisecond);

struct Cleanup {
    ~Cleanup() {
        if (dir_path[0]) remove_dir(dir_path);
    }
} cleanup;

}  // namespace
