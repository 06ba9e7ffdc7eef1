#pragma once

// How many slots of the working set differ from what the next load would
// read from the pair's files on disk: a file that is not there, or short,
// gives placeholders, as the load makes them. -1 when a file is there but
// cannot be read. The working set and the descriptors are left as they are.
int slots_unlike_disk();
