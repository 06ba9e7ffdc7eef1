#pragma once
#include <string>

// The write-back of the working set to the pair of files named by sf and kf.

enum { ZN_SF = 0, ZN_KF = 1 };

// Which files of the pair a write-back is to write, and how each went
// (0, or a result of save_files: an errno value or a SAVE_ reason).
struct znreport {
    bool due[2];
    int err[2];
    int backup_err;  // 0, or why a NAME~ could not be made (save_files)
};

// The files due: those whose change flag is set; with named_only, only those
// that also name a file.
znreport zn_due(bool named_only);

// Writes every due file from the working set as one step (save_files), the
// name file's part first, or the Kep file's with kep_first. A written file's
// change flag is cleared; after a failure both stay set, memory being the
// newer copy. Streams of the pair are closed first. Returns 0 when nothing
// failed, else -1.
int zn_writeback(znreport& r, bool kep_first);

// When the pair cannot be saved at the end of a run, the working set goes to
// a rescue pair (save/rescue.h): both tables in full, named after the
// pair's files ("stnmfile.rescue-1", "kepfile.rescue-1"). Returns 0 with the
// two paths, or the errno value of the last place tried.
int zn_rescue(std::string& names_path, std::string& keps_path);
