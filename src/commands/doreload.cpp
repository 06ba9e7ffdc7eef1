#include <algorithm>
#include <cstdio>
#include <cstring>

#include "commands/commands.h"
#include "commands/rdwindow.h"
#include "commands/updreport.h"
#include "commands/updrun.h"
#include "files/znfopen.h"
#include "platform/console.h"
#include "readers/bformat.h"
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
    int err = reloadread(type);
    if (err < 0) {
        nasafault(err);
        pdone();
        return;
    }
    // Asked to end: nothing has changed yet, and the main loop's next key
    // read goes to the exit routine.
    if (quitrequested()) return;

    reloadzn(rmin, rmax);
    putrange(znsn, rmin, rmax);
    char text[SCR_COLS + 1];
    summary_text(lastrun, text, sizeof text, SCR_COLS);
    summaryline(text);
    if (notes_text(lastrun, text, sizeof text, SCR_COLS) > 0) noteline(text);
    pdone();
}
