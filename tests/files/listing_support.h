#pragma once
// Helpers for listing tests: files in the temporary directory, a chain built
// straight from names, and the names a chain holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/flist.h"
#include "platform/heap.h"
#include "support/harness.h"

inline void touch(const std::string& path, const std::string& data = "") { write_file(path, data); }

// Files "<prefix>000<suffix>" ... for n files, numbered from 0.
inline void touch_numbered(int n, const char* prefix, const char* suffix) {
    for (int i = 0; i < n; i++) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%03d%s", prefix, i, suffix);
        touch(name);
    }
}

// The listing's entries in chain order.
inline std::vector<std::string> chain_names(struct flist* base) {
    std::vector<std::string> v;
    for (struct flist* c = base; c; c = c->next) {
        for (int i = 0; i < c->count; i++) v.emplace_back(c->files[i].ff_name);
    }
    return v;
}

inline int chain_chunks(struct flist* base) {
    int n = 0;
    for (struct flist* c = base; c; c = c->next) n++;
    return n;
}

// Puts `names` into the first chunk and further heap chunks, 132 to a chunk,
// as a search would; entry i gets the size i, so moves can be traced.
inline void make_chain(const std::vector<std::string>& names) {
    freefl(&flist);
    std::memset(&flist, 0, sizeof flist);
    struct flist* cur = &flist;
    for (size_t i = 0; i < names.size(); i++) {
        if (cur->count == FL_CHUNK) {
            auto* more = static_cast<struct flist*>(zalloc(sizeof(struct flist)));
            ASSERT_NE(more, nullptr);
            cur->next = more;
            more->prev = cur;
            cur = more;
        }
        fi& e = cur->files[cur->count++];
        e.ff_fsize = static_cast<int32_t>(i);
        std::snprintf(e.ff_name, sizeof e.ff_name, "%s", names[i].c_str());
    }
}

// Common set-up of listing tests: program state reset, an empty first chunk,
// a heap that never fails, and no chunk left behind at the end (the owner).
class ListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        heap_fail_after(-1);
        freefl(&flist);
        std::memset(&flist, 0, sizeof flist);
    }
    void TearDown() override { heap_fail_after(-1); }
    flist_owner chunks{&flist};
    TempDir dir;
};
