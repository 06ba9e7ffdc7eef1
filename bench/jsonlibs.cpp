// The streaming JSON readers the OMM JSON reader could be built on, on the
// same 30,000 records (CelesTrak's numbers and Space-Track's strings), each
// doing the work a reader does with a value: the key looked up among the
// OMM names, the text of a known one kept. "mb_per_s" is the rate over the
// file's size, "ratio" the time against one plain read of the same file,
// "peak_rss_mb" the peak resident memory of a child process that made one
// read of 1,000,000 records. simdjson parses a document it holds whole
// (it streams only documents one after another, not one array), so its
// memory grows with the file. Built only where all three libraries are
// found; the reader itself needs only the one it uses.
#include <benchmark/benchmark.h>
#include <rapidjson/reader.h>
#include <simdjson.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <yajl/yajl_parse.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "ommfiles.h"

namespace {

constexpr long RECORDS = 30000;
constexpr long MILLION = 1000000;
constexpr size_t BLOCK = 64 * 1024;

// The OMM names a reader keeps; the rest are passed over.
constexpr std::string_view KEYS[] = {"OBJECT_NAME",  "NORAD_CAT_ID",   "ELEMENT_SET_NO",  "EPOCH",
                                     "INCLINATION",  "RA_OF_ASC_NODE", "ECCENTRICITY",    "ARG_OF_PERICENTER",
                                     "MEAN_ANOMALY", "MEAN_MOTION",    "MEAN_MOTION_DOT", "REV_AT_EPOCH"};

// What a handler does: which key is open, and the texts of the known ones.
struct Sink {
    int key = -1;
    long records = 0;
    char text[12][64];
    void on_key(std::string_view k) {
        key = -1;
        for (int i = 0; i < 12; i++) {
            if (KEYS[i] == k) key = i;
        }
    }
    void on_value(std::string_view v) {
        if (key < 0) return;
        size_t n = v.size() < 63 ? v.size() : 63;
        std::memcpy(text[key], v.data(), n);
        text[key][n] = '\0';
        key = -1;
    }
};

// RapidJSON's SAX reader over a stream that reads the file a block at a time.
struct BlockStream {
    typedef char Ch;
    FILE* f;
    char buf[BLOCK];
    size_t at = 0, end = 0, base = 0;
    explicit BlockStream(FILE* file) : f(file) { fill(); }
    void fill() {
        base += end;
        at = 0;
        end = std::fread(buf, 1, sizeof buf, f);
    }
    Ch Peek() const { return at < end ? buf[at] : '\0'; }
    Ch Take() {
        if (at >= end) return '\0';
        Ch c = buf[at++];
        if (at == end) fill();
        return c;
    }
    size_t Tell() const { return base + at; }
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch*) { return 0; }
};

struct RjHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RjHandler> {
    Sink& s;
    int depth = 0;
    explicit RjHandler(Sink& sink) : s(sink) {}
    bool Default() {
        s.key = -1;
        return true;
    }
    bool Null() { return Default(); }
    bool RawNumber(const char* str, rapidjson::SizeType len, bool) {
        s.on_value({str, len});
        return true;
    }
    bool String(const char* str, rapidjson::SizeType len, bool) {
        s.on_value({str, len});
        return true;
    }
    bool Key(const char* str, rapidjson::SizeType len, bool) {
        s.on_key({str, len});
        return true;
    }
    bool StartObject() { return ++depth > 0; }
    bool EndObject(rapidjson::SizeType) {
        if (--depth == 1) s.records++;
        return true;
    }
    bool StartArray() { return ++depth > 0; }
    bool EndArray(rapidjson::SizeType) { return depth-- > 0; }
};

long read_rapidjson(FILE* f) {
    std::rewind(f);
    auto in = std::make_unique<BlockStream>(f);
    Sink s;
    RjHandler h(s);
    h.depth = 0;
    rapidjson::Reader r;
    constexpr unsigned FLAGS = rapidjson::kParseNumbersAsStringsFlag;
    bool ok = !r.Parse<FLAGS>(*in, h).IsError();
    // A bare object is one record at depth 0.
    return ok ? (s.records ? s.records : 1) : -1;
}

int yj_null(void* c) {
    static_cast<Sink*>(c)->key = -1;
    return 1;
}
int yj_bool(void* c, int) { return yj_null(c); }
int yj_number(void* c, const char* v, size_t n) {
    static_cast<Sink*>(c)->on_value({v, n});
    return 1;
}
int yj_string(void* c, const unsigned char* v, size_t n) {
    static_cast<Sink*>(c)->on_value({reinterpret_cast<const char*>(v), n});
    return 1;
}
int yj_key(void* c, const unsigned char* v, size_t n) {
    static_cast<Sink*>(c)->on_key({reinterpret_cast<const char*>(v), n});
    return 1;
}
int yj_depth;
int yj_start(void*) {
    yj_depth++;
    return 1;
}
int yj_end(void* c) {
    if (--yj_depth == 1) static_cast<Sink*>(c)->records++;
    return 1;
}
int yj_arr_start(void*) {
    yj_depth++;
    return 1;
}
int yj_arr_end(void*) {
    yj_depth--;
    return 1;
}

long read_yajl(FILE* f) {
    std::rewind(f);
    static const yajl_callbacks cb = {yj_null,  yj_bool, nullptr, nullptr,      yj_number, yj_string,
                                      yj_start, yj_key,  yj_end,  yj_arr_start, yj_arr_end};
    Sink s;
    yj_depth = 0;
    yajl_handle h = yajl_alloc(&cb, nullptr, &s);
    static unsigned char buf[BLOCK];
    bool ok = true;
    for (size_t n; ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) ok = yajl_parse(h, buf, n) == yajl_status_ok;
    ok = ok && yajl_complete_parse(h) == yajl_status_ok;
    yajl_free(h);
    return ok ? (s.records ? s.records : 1) : -1;
}

long read_simdjson(const std::string& path) {
    simdjson::padded_string doc;
    if (simdjson::padded_string::load(path).get(doc)) return -1;
    simdjson::ondemand::parser p;
    Sink s;
    simdjson::ondemand::document d;
    if (p.iterate(doc).get(d)) return -1;
    simdjson::ondemand::array arr;
    if (d.get_array().get(arr)) return -1;
    for (auto obj : arr) {
        simdjson::ondemand::object o;
        if (obj.get_object().get(o)) return -1;
        for (auto field : o) {
            std::string_view k;
            if (field.unescaped_key().get(k)) return -1;
            s.on_key(k);
            if (s.key < 0) continue;
            std::string_view raw = field.value().raw_json_token();
            if (!raw.empty() && raw.front() == '"') raw = raw.substr(1, raw.size() - 2);
            s.on_value(raw);
        }
        s.records++;
    }
    return s.records;
}

double plain_read(FILE* f) {
    char line[81];
    auto t0 = std::chrono::steady_clock::now();
    std::rewind(f);
    while (std::fgets(line, sizeof line, f)) benchmark::DoNotOptimize(line);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

enum Lib { RAPIDJSON, YAJL, SIMDJSON };

long read_with(Lib lib, FILE* f, const std::string& path) {
    switch (lib) {
    case RAPIDJSON: return read_rapidjson(f);
    case YAJL: return read_yajl(f);
    case SIMDJSON: break;
    }
    return read_simdjson(path);
}

// The peak resident memory of a child that reads the file once, in MB; -1 on failure.
double child_peak_mb(Lib lib, const std::string& path) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        FILE* f = std::fopen(path.c_str(), "r");
        long n = f ? read_with(lib, f, path) : -1;
        _exit(n == MILLION ? 0 : 1);
    }
    int status = 0;
    rusage u{};
    if (wait4(pid, &status, 0, &u) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void run(benchmark::State& state, Lib lib, ommbench::Form form) {
    ommbench::OmmFile file(form, RECORDS);
    FILE* f = ommbench::open_or_skip(state, file);
    if (!f) return;
    double secs = 0, plain = 0;
    long n = 0;
    for (auto _ : state) {
        plain += plain_read(f);
        auto t0 = std::chrono::steady_clock::now();
        n = read_with(lib, f, file.path());
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        secs += s;
        state.SetIterationTime(s);
    }
    std::fclose(f);
    if (n != RECORDS) {
        state.SkipWithError("the bulletin was not read whole");
        return;
    }
    double runs = static_cast<double>(state.iterations());
    state.counters["mb_per_s"] = file.megabytes() * runs / secs;
    state.counters["ratio"] = secs / plain;
    if (form == ommbench::JSON) {
        ommbench::OmmFile big(form, MILLION);
        state.counters["peak_rss_mb"] = big.why().empty() ? child_peak_mb(lib, big.path()) : -1;
    }
}

void BM_RapidjsonCelestrak(benchmark::State& s) { run(s, RAPIDJSON, ommbench::JSON); }
void BM_YajlCelestrak(benchmark::State& s) { run(s, YAJL, ommbench::JSON); }
void BM_SimdjsonCelestrak(benchmark::State& s) { run(s, SIMDJSON, ommbench::JSON); }
void BM_RapidjsonSpacetrack(benchmark::State& s) { run(s, RAPIDJSON, ommbench::SPACETRACK); }
void BM_YajlSpacetrack(benchmark::State& s) { run(s, YAJL, ommbench::SPACETRACK); }
void BM_SimdjsonSpacetrack(benchmark::State& s) { run(s, SIMDJSON, ommbench::SPACETRACK); }

}  // namespace

BENCHMARK(BM_RapidjsonCelestrak)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_YajlCelestrak)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_SimdjsonCelestrak)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_RapidjsonSpacetrack)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_YajlSpacetrack)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_SimdjsonSpacetrack)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
