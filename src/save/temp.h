#pragma once
#include <string>

// Hidden names in a file's directory, ".orbmend-<pid>-<n>", that a new
// version or a backup carries between its making and its rename. They are
// short whatever the file's name, so they never make a valid name too long,
// and a run that was killed leaves them for the next start or save to take
// away.

// Creates a new file under a hidden name: its descriptor, or -1 with errno.
int temp_create(int dirfd, std::string& name);
// Gives the open unnamed file `fd` (made with O_TMPFILE) a hidden name. 0 or errno.
int temp_link_fd(int dirfd, int fd, std::string& name);
// Gives the existing entry `existing` a second, hidden name. 0 or errno.
int temp_link_name(int dirfd, const char* existing, std::string& name);
// Removes hidden names whose run has ended.
void temp_clean(int dirfd);
