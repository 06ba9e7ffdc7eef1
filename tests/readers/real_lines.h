#pragma once
// Lines of the real sample bulletins, and real sets changed the way
// bulletins in the wild change them: renumbered (checksum corrected),
// damaged, renamed.
#include <string>
#include <vector>

#include "support/tle_sets.h"

inline std::string data_path(const char* file) { return std::string(ORBMEND_DATA_DIR) + "/" + file; }

inline std::vector<std::string> sample_lines(const char* file) { return tle_lines(data_path(file)); }

// The checksum digit that column 69 must hold: digits of columns 1 to 68
// added up, a minus sign counting 1.
inline char checksum(const std::string& line) {
    int sum = 0;
    for (size_t i = 0; i < 68 && i < line.size(); i++) {
        if (line[i] >= '0' && line[i] <= '9') sum += line[i] - '0';
        if (line[i] == '-') sum++;
    }
    return static_cast<char>('0' + sum % 10);
}

// A line 1 or line 2 with the catalogue number `cat` (five characters) and
// its checksum put right.
inline std::string renumbered(std::string line, const std::string& cat) {
    line.replace(2, 5, cat);
    line[68] = checksum(line);
    return line;
}

// A line with one digit changed (and its checksum left as it was).
inline std::string damaged(std::string line, size_t at) {
    line[at] = line[at] == '9' ? '0' : static_cast<char>(line[at] + 1);
    return line;
}

inline std::string joined(const std::vector<std::string>& lines, const char* eol = "\n") {
    std::string t;
    for (const std::string& l : lines) t += l + eol;
    return t;
}
