#pragma once

// The closing pause of a command: "Done...   Any key to continue" on row 22;
// the keys typed while the command worked are thrown away, then one key is
// waited for, then every key already waiting is thrown away, so nothing
// typed ahead reaches the next screen. F1 and '?' show the pause's help and
// the pause goes on waiting.
void pdone();
