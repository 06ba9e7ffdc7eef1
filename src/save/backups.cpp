#include "save/backups.h"

namespace {

// Far more files than a run opens; past it the oldest are forgotten, and
// their NAME~ made again.
constexpr int MAX_FILES = 64;

struct noted {
    std::string files[MAX_FILES];
    int next = 0;
};

noted& the_noted() {
    static noted n;
    return n;
}

}  // namespace

bool backup_done(const std::string& path) {
    for (const std::string& f : the_noted().files) {
        if (!f.empty() && f == path) return true;
    }
    return false;
}

void backup_note(const std::string& path) {
    if (path.empty() || backup_done(path)) return;
    noted& n = the_noted();
    n.files[n.next] = path;
    n.next = (n.next + 1) % MAX_FILES;
}

void backups_forget() { the_noted() = noted{}; }
