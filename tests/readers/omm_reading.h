#pragma once
// The OMM readers as the tests use them: a bulletin read to its end into a
// list of records, from a sample of tests/data/omm or from a text.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "readers/omm/ommread.h"
#include "textfile.h"

struct OmmRead {
    std::vector<ommrec> recs;
    std::vector<ommwhere> at;
    int result = OMM_NOMEM;  // what ended the read
    ommstatus st{};
};

// With `defer`, the records keep their numbers unread (omm_defer).
inline OmmRead omm_read_stream(FILE* f, int form, bool defer = false) {
    OmmRead out;
    ommreader* r = omm_open(f, form);
    if (!r) return out;
    omm_defer(r, defer);
    ommrec rec;
    ommwhere at;
    int res;
    while ((res = omm_next(r, rec, at)) == OMM_GOT) {
        out.recs.push_back(rec);
        out.at.push_back(at);
    }
    out.result = res;
    out.st = omm_status(r);
    omm_close(r);
    return out;
}

inline OmmRead omm_read_text(const std::string& text, int form, bool defer = false) {
    TextFile f(text);
    return omm_read_stream(f.chan(), form, defer);
}

inline std::string omm_sample_path(const std::string& name) { return std::string(ORBMEND_DATA_DIR) + "/omm/" + name; }

inline std::string omm_sample(const std::string& name) {
    std::ifstream in(omm_sample_path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
