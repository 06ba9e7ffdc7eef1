/*
 * Words the closing message of a run whose write-back succeeded. report_saved looks on disk for
 * the backups, and saved_text builds the sentence from those findings and the due flags without
 * touching the disk itself.
 */
#include "app/saved.h"

#include <sys/stat.h>

#include <cstdio>

#include "shell/header.h"
#include "store/ifile.h"

namespace {

std::string shown_name(const ifile& f) {
    char shown[sizeof f.name];
    shown_fname(shown, f.name);
    return shown;
}

// Takes one or two parts: "a" and "b" with "~" give "a~ and b~".
std::string joined(const std::string* parts, int n, const char* after) {
    std::string out = parts[0] + after;
    if (n == 2) out += " and " + parts[1] + after;
    return out;
}

}  // namespace

std::string saved_text(const znreport& r, const bool kept[2]) {
    std::string saved[2], old[2];
    int nsaved = 0, nold = 0;
    for (int k : {ZN_SF, ZN_KF}) {
        if (!r.due[k]) continue;
        const std::string name = shown_name(k == ZN_SF ? sf : kf);
        saved[nsaved++] = name;
        if (kept[k]) old[nold++] = name;
    }
    if (nsaved == 0) return "Nothing needed saving: no slot changed";
    std::string text = "Saved " + joined(saved, nsaved, "");
    if (nold == 1) text += "; the old one is " + joined(old, 1, "~");
    if (nold == 2) text += "; the old ones are " + joined(old, 2, "~");
    return text;
}

void report_saved(const znreport& r) {
    bool kept[2] = {false, false};
    for (int k : {ZN_SF, ZN_KF}) {
        const ifile& f = k == ZN_SF ? sf : kf;
        // One byte more than the name, for the "~".
        char aside[sizeof f.name + 1];
        std::snprintf(aside, sizeof aside, "%s~", f.name);
        struct stat st;
        // lstat does not follow links, so a backup that is a dangling symbolic link still counts
        // as kept.
        kept[k] = r.due[k] && lstat(aside, &st) == 0;
    }
    std::printf("%s\n", saved_text(r, kept).c_str());
}
