#pragma once
// Shared test helpers: a trap for the program's exit, a temporary working
// directory, and a reset of the program's global state.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainloop.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/process.h"
#include "save/backups.h"
#include "store/ifile.h"
#include "store/tables.h"

struct ExitCalled {
    int code;
};

inline void throwing_exit(int code) { throw ExitCalled{code}; }

// Creates a fresh directory, makes it the working directory, and removes it
// (with everything in it) at the end of the test. Meanwhile it is $HOME,
// $TMPDIR and $XDG_STATE_HOME too, so that a rescue of the exit routine or a
// save's rollback record never lands outside it.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/orbmend-test-XXXXXX";
        char* d = mkdtemp(tmpl);
        if (d) path_ = d;
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) old_ = cwd;
        if (!path_.empty() && chdir(path_.c_str()) != 0) path_.clear();
        for (Env& e : env_) {
            const char* v = std::getenv(e.name);
            e.had = v != nullptr;
            if (v) e.old = v;
            if (!path_.empty()) setenv(e.name, path_.c_str(), 1);
        }
    }
    ~TempDir() {
        for (Env& e : env_) e.had ? setenv(e.name, e.old.c_str(), 1) : unsetenv(e.name);
        if (!old_.empty() && chdir(old_.c_str()) != 0) return;
        if (!path_.empty()) remove_tree(path_);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    static void remove_tree(const std::string& p) {
        if (DIR* d = opendir(p.c_str())) {
            while (dirent* e = readdir(d)) {
                if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
                std::string c = p + "/" + e->d_name;
                if (e->d_type == DT_DIR) {
                    remove_tree(c);
                } else {
                    unlink(c.c_str());
                }
            }
            closedir(d);
        }
        rmdir(p.c_str());
    }

private:
    struct Env {
        const char* name;
        std::string old;
        bool had;
    };
    std::string path_;
    std::string old_;
    Env env_[3] = {{"HOME", "", false}, {"TMPDIR", "", false}, {"XDG_STATE_HOME", "", false}};
};

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
}

inline bool file_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The lines of a text without their line ends; a last line without one counts.
inline std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The names in a directory, "." and ".." aside, in name order.
inline std::vector<std::string> dir_entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Everything a run of the program starts with: zero tables, the default
// descriptors, xflag set, empty line buffers, the exit trapped, the system
// clock, no file backed up yet.
inline void reset_program_state() {
    std::memset(znsn, 0, sizeof znsn);
    std::memset(znkep, 0, sizeof znkep);
    std::memset(update, 0, sizeof update);
    ifile_reset();
    for (ifile* f : {&df, &sf, &kf, &lf}) std::strcpy(f->dname, f->name);
    xflag = 1;
    std::memset(buf, 0, sizeof buf);
    std::memset(bufa, 0, sizeof bufa);
    proc_set_exit_hook(throwing_exit);
    clock_use_system();
    backups_forget();
}
