#include "platform/stopsignals.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/errwrite.h"

namespace {

constexpr int STOP_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int STOPPED_STATUS = 1;

sigset_t stop_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : STOP_SIGNALS) sigaddset(&set, sig);
    return set;
}

// Only what is safe in a handler: write and _exit.
void on_stop_signal(int sig) {
    errwrite("orbmend: stopped by ");
    errwrite(stopsignal_name(sig));
    errwrite(": nothing written\n");
    _exit(STOPPED_STATUS);
}

}  // namespace

void stopsignals_arm() {
    for (int sig : STOP_SIGNALS) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = on_stop_signal;
        sa.sa_mask = stop_set();
        sigaction(sig, &sa, nullptr);
    }
}

void stopsignals_hold() {
    const sigset_t set = stop_set();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void stopsignals_release() {
    const sigset_t set = stop_set();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

bool stopsignals_holding() {
    sigset_t now;
    return sigprocmask(SIG_BLOCK, nullptr, &now) == 0 && sigismember(&now, STOP_SIGNALS[0]) == 1;
}

int stopsignals_taken() {
    sigset_t pending;
    if (sigpending(&pending) != 0) return 0;
    for (int sig : STOP_SIGNALS) {
        if (!sigismember(&pending, sig)) continue;
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, sig);
        int got = 0;
        sigwait(&one, &got);
        return sig;
    }
    return 0;
}

const char* stopsignal_name(int sig) {
    switch (sig) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "a signal";
    }
}
