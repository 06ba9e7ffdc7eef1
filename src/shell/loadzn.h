#pragma once

// The load step of the screens: the working set as load_working_set brings
// it (see there), with the same result. A file that is there but cannot be
// read is reported on the message row ("Cannot read file: NAME (REASON)", or
// "Not a regular file: NAME"), followed by the closing pause, and gives -1:
// the command stops, with the tables as they were.
int loadzn(int kboth);
