#pragma once

// The window loop of UPDATE: reads the bulletin on df.chan, 100 entries at a
// time from its start, in format type (FORMAT_NASA or FORMAT_TEXT), and
// merges each window into slots lo..hi (already within 0..99) of the working
// set, setting both change flags when anything pairs. With seed set the
// working set holds only placeholders: the range is first filled from the
// first window, entry by entry, as RELOAD fills it. Returns 0, or the NASA
// reader's error that ended the loop (the merges of earlier windows stay).
int updwindows(int type, int lo, int hi, int seed);
