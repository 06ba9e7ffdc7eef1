#pragma once

// The NASA error screen: tells on the message row below the grid which
// bulletin line the NASA reader refused (line), and why (its negative error err),
// or why the bulletin was refused whole before a set was read.
void nasafault(int err, int line);
