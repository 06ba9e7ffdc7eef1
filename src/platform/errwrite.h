#pragma once

// Writes text whole to standard error with write(2) alone, so that a signal
// handler or a run out of memory can still say why it ends.
void errwrite(const char* text);
