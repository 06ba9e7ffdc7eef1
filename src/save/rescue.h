#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// When a pair of files cannot be saved, their contents go to a rescue pair:
// each file in full, named after the file it stands for with a number
// ("stnmfile.rescue-1", "kepfile.rescue-1"; the number is the first that
// neither file has yet, so an earlier rescue is never overwritten), in the
// first place that takes both: the directory of the first file, that of the
// second, $HOME, the temporary directory ($TMPDIR, else /tmp). Both files of
// a rescue pair are there or neither.

// One file of a rescue pair: the name of the file it stands for (its
// directory is a place to try), the name its rescue file starts with, and
// the content; `path` receives where it went.
struct rescue_part {
    const char* name;
    std::string base;
    const uint8_t* data;
    size_t len;
    std::string path;
};

// The last part of `name`, or `fallback` where it has none.
std::string rescue_base(const char* name, const char* fallback);

// Writes the pair, whose base names must differ (two files of one name in
// two directories must not meet in one place). 0 with both paths, or the
// errno value of the last place tried.
int rescue_pair(rescue_part& first, rescue_part& second);
