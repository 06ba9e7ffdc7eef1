#pragma once

#include "readers/scratch.h"

// The NASA error screen: tells on the message row below the grid which
// bulletin line the read of s refused (s.errline), and why (its negative
// error err, in the format's own words where it has them), or why the
// bulletin was refused whole before a set was read.
void nasafault(int err, const scratch& s);
