#pragma once
#include <string>

// Hidden names in a file's directory, ".orbmend-<pid>-<n>", that a new
// version or a backup carries between its making and its rename. They are
// short whatever the file's name, so they never make a valid name too long,
// and a run that was killed leaves them for the next start or save to take
// away.

// A new private (0600) file in the directory: unnamed, or under a hidden
// name (in `name`) where the file system has no unnamed files. Its
// descriptor, open for writing, or -1 with errno when neither can be made.
int new_version(int dirfd, std::string& name);
// Gives the open unnamed file `fd` (made with O_TMPFILE) a hidden name. 0 or errno.
int temp_link_fd(int dirfd, int fd, std::string& name);
// Gives the existing entry `existing` a second, hidden name. 0 or errno.
int temp_link_name(int dirfd, const char* existing, std::string& name);
// Removes the hidden names of this user whose run has ended.
void temp_clean(int dirfd);
