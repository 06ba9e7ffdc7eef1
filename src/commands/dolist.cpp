#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "commands/commands.h"
#include "commands/didtext.h"
#include "commands/viewzn.h"
#include "engine/listzn.h"
#include "platform/console.h"
#include "platform/linkowner.h"
#include "platform/printer.h"
#include "platform/regfile.h"
#include "platform/shown.h"
#include "shell/getrange.h"
#include "shell/grid.h"
#include "shell/help.h"
#include "shell/loadzn.h"
#include "shell/msgline.h"
#include "shell/pdone.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

enum { DUMP_OK = 0, DUMP_NOOPEN = -1, DUMP_NOWRITE = -2, DUMP_NOTREG = -3, DUMP_FOREIGN = -4 };

// Appends the dump to the list file, which is open only meanwhile. A pipe, a
// device or a directory under its name is never opened, so LIST cannot hang;
// root never appends through a link that another user planted.
int file_dump(int lo, int hi) {
    int err = 0;
    if (!lf.chan && foreign_link(lf.name)) return DUMP_FOREIGN;
    if (!lf.chan) lf.chan = fopen_regular(lf.name, "a", &err);
    if (!lf.chan) return err == REG_NOT_REGULAR || err == EISDIR ? DUMP_NOTREG : DUMP_NOOPEN;
    if (listzn(znsn, znkep, lo, hi, lf.chan)) lf.chflag = 1;
    bool written = !std::ferror(lf.chan);
    if (std::fclose(lf.chan) != 0) written = false;
    lf.chan = nullptr;
    return written ? DUMP_OK : DUMP_NOWRITE;
}

// Prints the dump as one lp job. Returns 0, or -1 with the reason in why.
// A range with no slot in 0..99 prints nothing and starts no job.
int print_dump(int lo, int hi, char* why, size_t whylen) {
    int first, last;
    if (!slot_range(lo, hi, &first, &last)) return 0;
    FILE* prn = prn_open(why, whylen);
    if (!prn) return -1;
    listzn(znsn, znkep, lo, hi, prn);
    return prn_flush(why, whylen);
}

// What the dump did, for the next main menu: "Appended 5 slots to
// kepdata.dmp", "Sent 5 slots to the printer", or both.
void tell_listed(session& s, int lo, int hi, bool filed, bool printed) {
    if (!filed && !printed) return;
    char slots[32];
    const int n = slots_text(slots, sizeof slots, lo, hi);
    const char* what = n == 1 ? "1 slot" : n == 0 ? "no slot" : nullptr;
    char count[24];
    if (!what) {
        std::snprintf(count, sizeof count, "%d slots", n);
        what = count;
    }
    char fmt[96];
    if (filed && printed) {
        std::snprintf(fmt, sizeof fmt, "Appended %s to %%s and sent them to the printer", what);
    } else if (filed) {
        std::snprintf(fmt, sizeof fmt, "Appended %s to %%s", what);
    } else {
        std::snprintf(fmt, sizeof fmt, "Sent %s to the printer", what);
    }
    s.told = filed ? notice_names(fmt, {lf.name}) : notice_text(fmt);
}

}  // namespace

// LIST: the range to the list file (f), to the printer (p), or, with neither
// letter, into the element viewer.
void dolist(session& s) {
    int lmin, lmax;
    if (askrange("List", "Enter f for file dump, p for printer", &lmin, &lmax, help_list_range)) return;

    clrscr();
    rangelower(buf);
    bool fflag = std::strchr(buf, 'f') != nullptr;
    bool pflag = std::strchr(buf, 'p') != nullptr;
    statusword("Listing...");
    if (loadzn(1) < 0) return;
    gridzn(znsn, 0);
    present();

    int lo = std::min(lmin, lmax);
    int hi = std::max(lmin, lmax);
    int filed = fflag ? file_dump(lo, hi) : DUMP_OK;
    char why[128] = "";
    bool print_failed = pflag && print_dump(lo, hi, why, sizeof why) != 0;
    if (!fflag && !pflag) {
        viewzn(znsn, znkep, lo, hi);
        return;
    }

    putrange(znsn, lo, hi);
    tell_listed(s, lo, hi, fflag && filed == DUMP_OK, pflag && !print_failed);
    // Failures go below the grid, so it stays whole and the pause does not
    // pass for success.
    int row = GRID_MSG_ROW;
    if (filed != DUMP_OK) {
        const char* before = filed == DUMP_NOTREG    ? "Not a regular file: "
                             : filed == DUMP_NOOPEN  ? "Cannot Open file: "
                             : filed == DUMP_FOREIGN ? "Not writing through a link owned by another user: "
                                                     : "Cannot write file: ";
        msgname(row++, before, lf.name, "");
    }
    if (print_failed) {
        char reason[sizeof why];
        shown_text(reason, why, sizeof why);
        msgline(row, "Cannot print: %s", reason);
    }
    pdone();
}
