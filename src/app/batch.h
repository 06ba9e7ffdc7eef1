#pragma once
#include "app/cmdline.h"

// The exit statuses of a batch command.
enum : int { BATCH_OK = 0, BATCH_FAILED = 1, BATCH_UNSAVED = 2 };

// Runs the command the command line chose (run.mode) on the files of the
// descriptors, with no screen: the console is never attached to the
// terminal, and standard input is not read. The report goes to standard
// output, failures to standard error. Returns the exit status.
int runbatch(const batchrun& run);
