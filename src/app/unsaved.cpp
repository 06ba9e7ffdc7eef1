/*
 * Tells on standard error how the save at the end of a run fell short. A pair that was written but
 * got no backups earns only a message, while a pair that could not be written also has its working
 * set sent to rescue files and decides the exit status. Both reports read the per-file flags of
 * the same znreport.
 */
#include "app/unsaved.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/shown.h"
#include "save/save.h"
#include "shell/header.h"
#include "store/ifile.h"

namespace {

constexpr int UNSAVED_STATUS = 2;

// A path reaches the terminal too: control bytes are shown as on the screen.
std::string shown_path(const std::string& path) {
    std::string out;
    for (char c : path) out += shown_char(c);
    return out;
}

}  // namespace

void report_backups(const znreport& r) {
    if (!r.backup_err) return;
    std::string names;
    int n = 0;
    for (int k : {ZN_SF, ZN_KF}) {
        if (!r.due[k]) continue;
        n++;
        char shown[sizeof sf.name];
        shown_fname(shown, (k == ZN_SF ? sf : kf).name);
        names += (names.empty() ? "" : " and ") + std::string(shown) + "~";
    }
    std::fprintf(stderr, "orbmend: the %s %s could not be made: %s\n", n == 1 ? "backup" : "backups", names.c_str(),
                 std::strerror(r.backup_err));
}

int report_unsaved(const znreport& r) {
    for (int k : {ZN_SF, ZN_KF}) {
        // A file that was not due, or that has no error, has nothing to tell.
        if (!r.due[k] || r.err[k] == 0) continue;
        // A record in the way blocks the pair, not one file: said once.
        if (r.err[k] == SAVE_FOREIGN_RECORD || r.err[k] == SAVE_UNSETTLED) {
            std::fprintf(stderr, "orbmend: cannot save: %s\n", save_reason(r.err[k]));
            break;
        }
        char shown[sizeof sf.name];
        shown_fname(shown, (k == ZN_SF ? sf : kf).name);
        if (r.err[k] == SAVE_FOREIGN_LINK) {
            std::fprintf(stderr, "orbmend: %s: %s\n", save_reason(r.err[k]), shown);
        } else {
            std::fprintf(stderr, "orbmend: cannot write %s: %s\n", shown, save_reason(r.err[k]));
        }
    }
    // The rescue is tried whichever error was told above, and the status stays 2 even when it
    // succeeds, since the pair itself was not saved.
    std::string names, keps;
    int err = zn_rescue(names, keps);
    if (err) {
        std::fprintf(stderr, "orbmend: no rescue files could be written: %s\n", std::strerror(err));
    } else {
        std::fprintf(stderr, "orbmend: the working set is kept in %s and %s\n", shown_path(names).c_str(),
                     shown_path(keps).c_str());
    }
    return UNSAVED_STATUS;
}
