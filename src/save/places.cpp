/*
 * Works out where a rollback record can be kept outside the pair's directories, and under what
 * name. A start walks the same list and rebuilds the same names to find such records, so changing
 * either would strand those already left.
 */
#include "save/places.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr mode_t PRIVATE_DIR = 0700;

bool absolute(const char* v) { return v && v[0] == '/'; }

void make_dirs(const std::string& dir) {
    // The search starts at 1 to skip the root slash: "/a/b" makes "/a", then "/a/b". A failure
    // ends the loop unreported, and the open in open_place gives the errno.
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        std::string part = slash == std::string::npos ? dir : dir.substr(0, slash);
        if (mkdir(part.c_str(), PRIVATE_DIR) != 0 && errno != EEXIST) return;
        if (slash == std::string::npos) return;
    }
}

}  // namespace

std::vector<std::string> state_places() {
    std::vector<std::string> places;
    const char* state = std::getenv("XDG_STATE_HOME");
    if (absolute(state)) places.push_back(std::string(state) + "/orbmend");
    const char* home = std::getenv("HOME");
    if (absolute(home)) places.push_back(std::string(home) + "/.local/state/orbmend");
    const char* tmp = std::getenv("TMPDIR");
    places.push_back(absolute(tmp) ? tmp : "/tmp");
    return places;
}

int open_place(const std::string& dir, bool make) {
    if (make) make_dirs(dir);
    return open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::string place_record_name(dev_t dev, ino_t ino) {
    return "orbmend-rollback-" + std::to_string(static_cast<unsigned long long>(dev)) + "-" +
           std::to_string(static_cast<unsigned long long>(ino));
}
