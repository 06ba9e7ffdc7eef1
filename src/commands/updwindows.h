#pragma once
#include "commands/updreport.h"

// How the window loop ended, when no format error ended it.
enum : int { WINDOWS_DONE = 0, WINDOWS_QUIT = 1 };

// The window loop of UPDATE: reads the bulletin on df.chan, 100 entries at a
// time from its start, in format type (FORMAT_NASA or FORMAT_TEXT), and
// merges each window into slots lo..hi (already within 0..99) of the working
// set, setting both change flags when a slot changed. With seed set the
// working set holds only placeholders: the range is first filled from the
// first window, entry by entry, as RELOAD fills it. The sets read and each
// slot's tally go into rep (started by the caller). Between windows a quit
// asked for ends the loop. Returns WINDOWS_DONE, WINDOWS_QUIT, or the NASA
// reader's negative error that ended the loop; the merges of the windows
// before stay.
int updwindows(int type, int lo, int hi, int seed, UpdReport& rep);
