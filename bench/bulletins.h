#pragma once
// Big bulletins for the benchmarks, made from the real samples of tests/data:
// the sample's entries repeated in order, written to a temporary file that is
// removed again when the benchmark ends.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {

// A real sample and how many lines each of its entries takes.
struct Sample {
    const char* file;
    int lines_per_entry;
};

constexpr Sample NASA_SAMPLE{"sample-150.tle", 3};
// Thirteen keyword lines and the blank line after them.
constexpr Sample AMSAT_SAMPLE{"sample-amsat-30.txt", 14};

inline std::string read_sample(const Sample& s) {
    std::ifstream in(std::string(ORBMEND_DATA_DIR) + "/" + s.file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of the first n entries of a sample (whole lines).
inline std::string first_entries(const std::string& text, int lines_per_entry, long n) {
    size_t at = 0;
    for (long l = 0; l < n * lines_per_entry && at < text.size(); l++) {
        size_t nl = text.find('\n', at);
        at = nl == std::string::npos ? text.size() : nl + 1;
    }
    return text.substr(0, at);
}

// A bulletin file of `entries` entries of the sample, in a fresh temporary
// file; written piece by piece, so that making it costs no memory of its size.
class BulletinFile {
public:
    BulletinFile(const Sample& s, long entries) {
        std::string text = read_sample(s);
        long per = 0;
        for (char c : text) per += c == '\n';
        per /= s.lines_per_entry;
        if (per == 0) {
            why_ = std::string("no sample bulletin ") + s.file + " in " ORBMEND_DATA_DIR;
            return;
        }
        char tmpl[] = "/tmp/orbmend-bench-XXXXXX";
        int fd = mkstemp(tmpl);
        if (fd < 0) {
            why_ = "cannot create the bulletin file";
            return;
        }
        path_ = tmpl;
        FILE* f = fdopen(fd, "w");
        if (!f) {
            close(fd);
            why_ = "cannot write the bulletin file";
            return;
        }
        bool ok = true;
        for (long n = 0; n + per <= entries && ok; n += per)
            ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        std::string rest = first_entries(text, s.lines_per_entry, entries % per);
        if (ok) ok = std::fwrite(rest.data(), 1, rest.size(), f) == rest.size();
        if (std::fclose(f) != 0 || !ok) {
            why_ = "cannot write the bulletin file";
            return;
        }
        size_ = (entries / per) * text.size() + rest.size();
    }
    ~BulletinFile() {
        if (!path_.empty()) unlink(path_.c_str());
    }
    BulletinFile(const BulletinFile&) = delete;
    BulletinFile& operator=(const BulletinFile&) = delete;

    // Empty when the file is there; else why not.
    const std::string& why() const { return why_; }
    const std::string& path() const { return path_; }
    double megabytes() const { return static_cast<double>(size_) / 1e6; }

private:
    std::string path_;
    std::string why_;
    size_t size_ = 0;
};

// Seconds of one plain line-by-line read of a stream from its start: the
// floor that the commands are measured against.
inline double plain_read(FILE* f) {
    char line[81];
    auto t0 = std::chrono::steady_clock::now();
    std::rewind(f);
    while (std::fgets(line, sizeof line, f)) benchmark::DoNotOptimize(line);
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace bench
