#pragma once
// Big OMM bulletins for the benchmarks, made from the real samples of
// tests/data/omm: the sample's records repeated in order between its head
// and its tail, written to a temporary file that is removed again when the
// benchmark ends.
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
    case CSV:
        return {"csv", "celestrak-active-2026-07-19-slice.csv"};
    case JSON:
        return {"json", "celestrak-gps-ops-2026-08-30.json"};
    case SPACETRACK:
        return {"spacetrack_json", "spacetrack-gp-2024-06-01.json"};
    case XML:
        return {"xml", "celestrak-orbcomm-2026-08-28.xml"};
    case KVN:
        break;
    }
    return {"kvn", "celestrak-iss-2026-11-15.kvn"};
}

inline std::string read_sample(const char* file) {
    std::ifstream in(std::string(ORBMEND_DATA_DIR) + "/omm/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A sample cut into what stands before its records, the records, and what
// follows them.
struct Parts {
    std::string head, tail;
    std::vector<std::string> records;
    std::string sep;  // between two records
};

// The objects of a JSON array, by their braces (the samples hold no brace
// inside a string).
inline Parts json_parts(const std::string& t) {
    Parts p;
    size_t open = t.find('[');
    size_t close = t.rfind(']');
    if (open == std::string::npos || close == std::string::npos) return p;
    p.head = t.substr(0, open + 1);
    p.tail = t.substr(close);
    p.sep = ",";
    int depth = 0;
    size_t start = 0;
    for (size_t i = open + 1; i < close; i++) {
        if (t[i] == '{' && depth++ == 0) start = i;
        if (t[i] == '}' && --depth == 0) p.records.push_back(t.substr(start, i + 1 - start));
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
        for (size_t at = nl + 1; at < t.size();) {
            size_t e = t.find('\n', at);
            e = e == std::string::npos ? t.size() : e + 1;
            p.records.push_back(t.substr(at, e - at));
            at = e;
        }
        return p;
    }
    case JSON:
    case SPACETRACK:
        return json_parts(t);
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
            p.records.push_back(t.substr(at, e - at));
            at = e;
        }
        return p;
    }
    case KVN:
        break;
    }
    p.records.push_back(t);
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
            ok = ok && put(out, p.records[static_cast<size_t>(i) % p.records.size()]);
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

}  // namespace ommbench
