#pragma once

// Every way the program ends goes through here, so tests can run the exit
// routine without ending the test process: a test installs a hook that throws.
using ExitHook = void (*)(int code);

[[noreturn]] void proc_exit(int code);
void proc_set_exit_hook(ExitHook hook);
