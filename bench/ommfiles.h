#pragma once
// Big OMM bulletins for the benchmarks, made from the real samples of
// tests/data/omm: the sample's records repeated in order between its head
// and its tail, each with a catalogue number of its own (1, 2, 3, ...) and
// that number before its name, as the objects of a catalogue, written to a
// temporary file that is removed again when the benchmark ends.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ommbench {

// The forms, each from the sample of one download.
enum Form { CSV, JSON, SPACETRACK, XML, KVN };

struct Sample {
    const char* name;  // for the figures
    const char* file;
};

inline Sample sample_of(Form f) {
    switch (f) {
    case CSV: return {"csv", "celestrak-active-2026-07-19-slice.csv"};
    case JSON: return {"json", "celestrak-gps-ops-2026-08-30.json"};
    case SPACETRACK: return {"spacetrack_json", "spacetrack-gp-2024-06-01.json"};
    case XML: return {"xml", "celestrak-orbcomm-2026-08-28.xml"};
    case KVN: break;
    }
    return {"kvn", "celestrak-iss-2026-11-15.kvn"};
}

inline std::string read_sample(const char* file) {
    std::ifstream in(std::string(ORBMEND_DATA_DIR) + "/omm/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A record cut where its OBJECT_NAME begins and around the value of its
// NORAD_CAT_ID, which follows.
struct Record {
    std::string before, name, after;
};

// A sample cut into what stands before its records, the records, and what
// follows them.
struct Parts {
    std::string head, tail;
    std::vector<Record> records;
    std::string sep;  // between two records
};

// The record cut where the name after `name_key` begins (past the blanks
// and the "=" of KVN) and around the digits of the number after `key`.
inline Record numbered(const std::string& rec, const std::string& name_key, const std::string& key) {
    size_t name = rec.find_first_not_of(" =", rec.find(name_key) + name_key.size());
    size_t from = rec.find_first_of("0123456789", rec.find(key) + key.size());
    size_t to = rec.find_first_not_of("0123456789", from);
    return {rec.substr(0, name), rec.substr(name, from - name), rec.substr(to)};
}

// A CSV row whose name is in its first column, its number in `column`.
inline Record csv_numbered(const std::string& row, int column) {
    size_t from = 0;
    for (int c = 0; c < column; c++) from = row.find(',', from) + 1;
    size_t to = row.find(',', from);
    return {"", row.substr(0, from), row.substr(to)};
}

// The objects of a JSON array, by their braces (the samples hold no brace
// inside a string).
inline Parts json_parts(const std::string& t) {
    Parts p;
    size_t open = t.find('[');
    size_t close = t.rfind(']');
    if (open == std::string::npos || close == std::string::npos) return p;
    p.head = t.substr(0, open + 1);
    p.tail = t.substr(close);
    p.sep.assign(1, ',');
    int depth = 0;
    size_t start = 0;
    for (size_t i = open + 1; i < close; i++) {
        if (t[i] == '{' && depth++ == 0) start = i;
        if (t[i] == '}' && --depth == 0)
            p.records.push_back(numbered(t.substr(start, i + 1 - start), "\"OBJECT_NAME\":\"", "\"NORAD_CAT_ID\":"));
    }
    return p;
}

inline Parts parts_of(Form f, const std::string& t) {
    Parts p;
    switch (f) {
    case CSV: {
        size_t nl = t.find('\n');
        if (nl == std::string::npos) return p;
        p.head = t.substr(0, nl + 1);
        int column = 0;
        for (size_t c = 0; c < p.head.find("NORAD_CAT_ID"); c++) column += p.head[c] == ',';
        for (size_t at = nl + 1; at < t.size();) {
            size_t e = t.find('\n', at);
            e = e == std::string::npos ? t.size() : e + 1;
            p.records.push_back(csv_numbered(t.substr(at, e - at), column));
            at = e;
        }
        return p;
    }
    case JSON:
    case SPACETRACK: return json_parts(t);
    case XML: {
        size_t first = t.find("<omm");
        size_t end = t.rfind("</ndm>");
        if (first == std::string::npos || end == std::string::npos) return p;
        p.head = t.substr(0, first);
        p.tail = t.substr(end);
        for (size_t at = first; at < end;) {
            size_t e = t.find("</omm>", at);
            if (e == std::string::npos) break;
            e = t.find('\n', e);
            e = e == std::string::npos ? end : e + 1;
            p.records.push_back(numbered(t.substr(at, e - at), "<OBJECT_NAME>", "<NORAD_CAT_ID>"));
            at = e;
        }
        return p;
    }
    case KVN: break;
    }
    p.records.push_back(numbered(t, "OBJECT_NAME", "NORAD_CAT_ID"));
    return p;
}

// A bulletin of `n` records of the form's sample, in a fresh temporary file,
// written piece by piece so that making it costs no memory of its size.
class OmmFile {
public:
    OmmFile(Form f, long n) {
        Sample s = sample_of(f);
        Parts p = parts_of(f, read_sample(s.file));
        if (p.records.empty()) {
            why_ = std::string("no sample bulletin ") + s.file + " in " ORBMEND_DATA_DIR "/omm";
            return;
        }
        char tmpl[] = "/tmp/orbmend-bench-omm-XXXXXX";
        int fd = mkstemp(tmpl);
        if (fd < 0) {
            why_ = "cannot create the bulletin file";
            return;
        }
        path_ = tmpl;
        FILE* out = fdopen(fd, "w");
        if (!out) {
            close(fd);
            why_ = "cannot write the bulletin file";
            return;
        }
        bool ok = put(out, p.head);
        for (long i = 0; i < n && ok; i++) {
            if (i > 0) ok = put(out, p.sep);
            const Record& r = p.records[static_cast<size_t>(i) % p.records.size()];
            const std::string number = std::to_string(i + 1);
            ok = ok && put(out, r.before) && put(out, number + " ") && put(out, r.name) && put(out, number) &&
                 put(out, r.after);
        }
        ok = ok && put(out, p.tail);
        if (std::fclose(out) != 0 || !ok) why_ = "cannot write the bulletin file";
    }
    ~OmmFile() {
        if (!path_.empty()) unlink(path_.c_str());
    }
    OmmFile(const OmmFile&) = delete;
    OmmFile& operator=(const OmmFile&) = delete;

    // Empty when the file is there; else why not.
    const std::string& why() const { return why_; }
    const std::string& path() const { return path_; }
    double megabytes() const { return static_cast<double>(size_) / 1e6; }

private:
    bool put(FILE* out, const std::string& s) {
        size_ += s.size();
        return std::fwrite(s.data(), 1, s.size(), out) == s.size();
    }
    std::string path_;
    std::string why_;
    size_t size_ = 0;
};

// The bulletin file open for reading; null, with the benchmark skipped and
// why, when it is not there or cannot be opened.
inline FILE* open_or_skip(benchmark::State& state, const OmmFile& file) {
    if (!file.why().empty()) {
        state.SkipWithError(file.why().c_str());
        return nullptr;
    }
    FILE* f = std::fopen(file.path().c_str(), "r");
    if (!f) state.SkipWithError("cannot open the bulletin");
    return f;
}

}  // namespace ommbench
