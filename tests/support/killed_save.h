#pragma once
// The save's steps in the tests: a hook on them for one test, and a save of
// the pair killed right after one of its steps, in a child process, as a
// crash or a kill -9 would leave it for the next start.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "save/save.h"
#include "save/steps.h"

// A test's hook on the save's steps, taken away at the end of the test.
class StepHook {
public:
    explicit StepHook(step_hook hook) { set_step_hook(hook); }
    ~StepHook() { set_step_hook(nullptr); }
    StepHook(const StepHook&) = delete;
    StepHook& operator=(const StepHook&) = delete;
};

namespace killed_save_detail {
inline int kill_step = 0;
inline void kill_hook(int step, int, int) {
    if (step == kill_step) kill(getpid(), SIGKILL);
}
}  // namespace killed_save_detail

// Saves `names` and `keps` under the two names and is killed right after
// `step`. True when the save was killed there.
inline bool killed_save(const char* names_file, const char* keps_file, const std::string& names,
                        const std::string& keps, int step) {
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        save_part parts[2] = {{names_file, reinterpret_cast<const uint8_t*>(names.data()), names.size(), nullptr, 0},
                              {keps_file, reinterpret_cast<const uint8_t*>(keps.data()), keps.size(), nullptr, 0}};
        killed_save_detail::kill_step = step;
        set_step_hook(killed_save_detail::kill_hook);
        save_files(parts, 2);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
