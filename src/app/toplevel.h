#pragma once

// The whole program, as main runs it: the command line, the settling of what
// a killed save left, then the batch command or the screens. Returns the
// exit status, or ends the program itself.
//
// Memory that runs out ends it with a message and status 1, never an abort:
// a batch run before its save writes nothing ("orbmend: out of memory:
// nothing written"); the screens put the working set into a rescue pair and
// say where, as the exit routine does for a pair it cannot save.
int orbmend_main(int argc, char** argv);
