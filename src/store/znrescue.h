#pragma once
#include <string>

// When the pair cannot be saved at the end of a run, the working set goes to
// a rescue pair: both tables in full, in files named after the pair's files
// ("stnmfile.rescue-1", "kepfile.rescue-1"; the number is the first that
// neither file has yet, so an earlier rescue is never overwritten), in the
// first place that takes both: the directory of the name file, that of the
// Kep file, $HOME, the temporary directory ($TMPDIR, else /tmp). Both
// files of a rescue pair are there or neither.
// Returns 0 with the two paths, or the errno value of the last place tried.
int zn_rescue(std::string& names_path, std::string& keps_path);
