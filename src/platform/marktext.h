#pragma once

// How this terminal shows the grid's marks, in the words the help screen
// uses. The terminal layer decides what it can draw; until it tells, the
// marks are the console's own.
inline const char* updated_mark_text() { return "bright"; }
inline const char* conflict_mark_text() { return "bright and blinking"; }
