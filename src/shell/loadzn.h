#pragma once

// The load step of the screens: the working set as load_working_set brings
// it (see there), with the same result. A file that is there but cannot be
// read is reported on the message row ("Cannot read file: NAME (REASON)",
// "Not a regular file: NAME", or "Damaged file: NAME (3599 bytes, 3600
// expected)" for one shorter than its records), followed by the closing
// pause, and gives -1: the command stops, with the tables as they were.
int loadzn(int kboth);
