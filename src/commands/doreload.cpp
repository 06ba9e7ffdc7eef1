#include <algorithm>
#include <cstdio>
#include <cstring>

#include "commands/commands.h"
#include "commands/rdwindow.h"
#include "commands/updreport.h"
#include "files/znfopen.h"
#include "platform/console.h"
#include "readers/bformat.h"
#include "readers/bnotes.h"
#include "readers/rd_list.h"
#include "shell/getrange.h"
#include "shell/menu.h"
#include "store/grid.h"
#include "store/ifile.h"
#include "store/loadzn.h"
#include "store/pdone.h"
#include "store/slots.h"
#include "store/tables.h"

// RELOAD: replaces a range of slots, in order, with the first 100 bulletin
// entries, whatever their names.
void doreload() {
    int rmin, rmax;
    std::snprintf(buf, sizeof buf, "%s", "0-99");
    if (getrange("Reload", "Enter i to ignore Sat #", buf, RANGE_LEN, &rmin, &rmax)) return;
    rangelower(buf);
    igflag = std::strchr(buf, 'i') != nullptr;
    clrzn(tznsn, tznkep, 0, NSLOTS - 1);
    if (znfopen(&df, "rt", "Keplerian Data") < 0) return;
    clrscr();
    int type = mselectat(&dtmenu, bulletin_format(df.chan));
    if (type == 0) return;

    // The status word and the names as they were stand while the bulletin is read.
    clrscr();
    statusword("Reloading...");
    if (loadzn(1) < 0) return;
    gridzn(znsn, 0);
    present();
    // Only the first window: entries from the 101st on are not used.
    rdnotes = bnotes{};
    int err = rdwindow(type, 0);
    if (err < 0) {
        nasafault(err);
        pdone();
        return;
    }
    // Asked to end: nothing has changed yet, and the main loop's next key
    // read goes to the exit routine.
    if (quitrequested()) return;

    int lo = std::min(rmin, rmax);
    int hi = std::max(rmin, rmax);
    int first, last;
    slot_range(lo, hi, &first, &last);
    report_start(lastrun, RUN_RELOAD, first, last, znkep);
    if (clrzn(znsn, znkep, lo, hi) > 0 && zncpy(znsn, znkep, lo, hi, tznsn, tznkep, 0) > 0) {
        sf.chflag = 1;
        kf.chflag = 1;
    }
    putrange(znsn, lo, hi);
    report_reload(lastrun);
    lastrun.notes = rdnotes;
    char text[SCR_COLS + 1];
    summary_text(lastrun, text, sizeof text, SCR_COLS);
    summaryline(text);
    if (notes_text(lastrun, text, sizeof text, SCR_COLS) > 0) noteline(text);
    pdone();
}
