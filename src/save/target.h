#pragma once
#include <string>

// The file that a write to a name replaces: the final target of its symbolic
// links, so that the links themselves survive a save; with its directory
// (where a new version must be made, to be renamed over it) and last part.
struct file_target {
    std::string path;
    std::string dir;
    std::string base;
};

// Resolves `name`. Returns 0, or the errno value: ELOOP for a chain of more
// than 40 links, EISDIR for a name that ends in '/'.
int find_target(const char* name, file_target& t);

// Whether two names are one file: the same device and inode, or, while
// neither exists yet, the same place once links and directories are resolved.
bool same_file(const char* a, const char* b);
