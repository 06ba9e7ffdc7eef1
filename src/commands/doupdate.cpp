#include <cstdio>

#include "commands/commands.h"
#include "commands/rdwindow.h"
#include "commands/updreport.h"
#include "commands/updrun.h"
#include "commands/updwindows.h"
#include "files/znfopen.h"
#include "platform/attrs.h"
#include "platform/console.h"
#include "readers/bformat.h"
#include "readers/bnotes.h"
#include "readers/rd_list.h"
#include "shell/getrange.h"
#include "shell/menu.h"
#include "shell/msgline.h"
#include "store/grid.h"
#include "store/ifile.h"
#include "store/loadzn.h"
#include "store/pdone.h"
#include "store/slots.h"
#include "store/tables.h"

// UPDATE: refreshes each slot of a range from the bulletin entries that are
// its object (same name or catalogue number) and not older than what it
// holds, leaving each slot where it is.
void doupdate() {
    int umin, umax;
    std::snprintf(buf, sizeof buf, "%s", "0-99");
    if (getrange("Update", "", buf, RANGE_LEN, &umin, &umax)) return;
    igflag = 0;
    if (znfopen(&df, "rt", "Keplerian Data") < 0) return;
    clrscr();
    int type = mselectat(&dtmenu, bulletin_format(df.chan));
    if (type == 0) return;

    int seed = loadzn(0);
    if (seed < 0) return;
    // Every mark starts normal: the grid before the work is all in that colour.
    gridzn(znsn, 0);
    statusword("Updating...");
    present();

    int lo, hi;
    slot_range(umin, umax, &lo, &hi);
    int end = updatezn(type, lo, hi, seed);
    // Asked to end: the main loop's next key read goes to the exit routine, which saves.
    if (end == WINDOWS_QUIT) return;
    gridzn(znsn, 1);
    if (end < 0) nasafault(end);
    if (end == WINDOWS_NOMEM) {
        textattr(ATTR_NORMAL);
        msgline(GRID_MSG_ROW, "%s", "Not enough memory for this bulletin's numbers that jump back: nothing updated");
    }
    char text[SCR_COLS + 1];
    summary_text(lastrun, text, sizeof text, SCR_COLS);
    summaryline(text);
    // Row 23 is free unless it tells why no set could be read.
    if (end >= 0 && notes_text(lastrun, text, sizeof text, SCR_COLS) > 0) noteline(text);
    pdone();
}
