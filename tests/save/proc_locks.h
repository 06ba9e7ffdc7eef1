#pragma once
// What the kernel's table of locks (/proc/locks) says of a process: a lock
// it holds, or one it waits for, which the table marks with "->".
#include <sys/types.h>

#include <fstream>
#include <string>

inline bool proc_has_lock(pid_t pid, bool waiting) {
    std::ifstream locks("/proc/locks");
    std::string line;
    std::string tag = " " + std::to_string(pid) + " ";
    while (std::getline(locks, line)) {
        if (line.find(tag) != std::string::npos && (line.find("->") != std::string::npos) == waiting) return true;
    }
    return false;
}

inline bool waits_for_lock(pid_t pid) { return proc_has_lock(pid, true); }
inline bool holds_lock(pid_t pid) { return proc_has_lock(pid, false); }
