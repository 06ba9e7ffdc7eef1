/*
 * Cuts a path at its last slash and last dot, and joins such parts again; both directions report
 * failure rather than shorten a path.
 */
#include "platform/fnpath.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

bool has_wild(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

void put(char* out, std::string_view s) {
    s.copy(out, s.size());
    out[s.size()] = '\0';
}

}  // namespace

int fnsplit(const char* path, fnparts* parts) {
    std::string_view p(path);
    while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
    size_t slash = p.rfind('/');
    std::string_view dir = slash == std::string_view::npos ? std::string_view() : p.substr(0, slash + 1);
    std::string_view last = p.substr(dir.size());
    // Only the last component is searched, so "a.b/c" has no extension, while ".rc" gives an empty
    // name and the extension ".rc".
    size_t dot = last.rfind('.');
    std::string_view name = dot == std::string_view::npos ? last : last.substr(0, dot);
    std::string_view ext = last.substr(name.size());
    // Name and extension are each no longer than last, so this test leaves room for every
    // terminator, and it comes before parts is touched.
    if (dir.size() >= FN_PART || last.size() >= FN_PART) return -1;
    parts->drive[0] = '\0';
    put(parts->dir, dir);
    put(parts->name, name);
    put(parts->ext, ext);
    int flags = 0;
    if (!dir.empty()) flags |= FN_DIRECTORY;
    if (!last.empty()) flags |= FN_FILENAME;
    if (!ext.empty()) flags |= FN_EXTENSION;
    if (has_wild(name) || has_wild(ext)) flags |= FN_WILDCARDS;
    return flags;
}

int fnmerge(char* out, int size, const char* drive, const char* dir, const char* name, const char* ext) {
    size_t dl = std::strlen(dir);
    const char* sep = dl > 0 && dir[dl - 1] != '/' ? "/" : "";
    int n = std::snprintf(out, static_cast<size_t>(size), "%s%s%s%s%s", drive, dir, sep, name, ext);
    // snprintf returns the length it needed without the terminator, so n equal to size already
    // means the last character was lost.
    if (n < 0 || n >= size) {
        if (size > 0) out[0] = '\0';
        return -1;
    }
    return n;
}
