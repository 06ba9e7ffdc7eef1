#pragma once
// A test `lp`: a shell script in a directory of its own put first on PATH,
// so the printer stream runs it instead of a spooler. PATH is restored at the
// end of the test.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "support/harness.h"

class FakeLp {
public:
    explicit FakeLp(const std::string& dir) : bindir_(dir + "/fakelp-bin") {
        const char* p = std::getenv("PATH");
        old_path_ = p ? p : "/usr/bin:/bin";
        ok_ = mkdir(bindir_.c_str(), 0755) == 0;
        setenv("PATH", (bindir_ + ":" + old_path_).c_str(), 1);
    }
    ~FakeLp() { setenv("PATH", old_path_.c_str(), 1); }
    FakeLp(const FakeLp&) = delete;
    FakeLp& operator=(const FakeLp&) = delete;

    // Installs the script with `body` after its #! line; false when it cannot.
    bool install(const std::string& body) {
        std::string path = bindir_ + "/lp";
        write_file(path, "#!/bin/sh\n" + body);
        return ok_ && chmod(path.c_str(), 0755) == 0;
    }
    // Leaves no lp on PATH at all.
    void remove_from_path() { setenv("PATH", bindir_.c_str(), 1); }
    const std::string& bindir() const { return bindir_; }

private:
    std::string bindir_;
    std::string old_path_;
    bool ok_;
};
