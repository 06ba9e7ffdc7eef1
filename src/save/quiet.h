#pragma once
#include <signal.h>

#include <cstring>

// While the save or the rescue writes, a file size limit makes a write fail,
// to be reported, instead of ending the program (SIGXFSZ) with the changes
// unsaved. The old disposition comes back at the end.
class SizeLimitQuiet {
public:
    SizeLimitQuiet() {
        struct sigaction ign;
        std::memset(&ign, 0, sizeof ign);
        ign.sa_handler = SIG_IGN;
        sigemptyset(&ign.sa_mask);
        sigaction(SIGXFSZ, &ign, &old_);
    }
    ~SizeLimitQuiet() { sigaction(SIGXFSZ, &old_, nullptr); }
    SizeLimitQuiet(const SizeLimitQuiet&) = delete;
    SizeLimitQuiet& operator=(const SizeLimitQuiet&) = delete;

private:
    struct sigaction old_;
};
