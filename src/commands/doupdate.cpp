#include <algorithm>
#include <cstdio>

#include "commands/commands.h"
#include "commands/rdwindow.h"
#include "commands/updwindows.h"
#include "files/znfopen.h"
#include "platform/attrs.h"
#include "platform/console.h"
#include "readers/rd_list.h"
#include "shell/getrange.h"
#include "shell/menu.h"
#include "store/grid.h"
#include "store/ifile.h"
#include "store/loadzn.h"
#include "store/pdone.h"
#include "store/slots.h"
#include "store/tables.h"

// UPDATE: refreshes the slots of a range from every bulletin entry of the
// same name or catalogue number, leaving each slot where it is.
void doupdate() {
    int umin, umax;
    std::snprintf(buf, sizeof buf, "%s", "0-99");
    if (getrange("Update", "", buf, RANGE_LEN, &umin, &umax)) return;
    igflag = 0;
    if (znfopen(&df, "rt", "Keplerian Data") < 0) return;
    clrscr();
    int type = mselect(&dtmenu);
    if (type == 0) return;

    int seed = loadzn(0);
    for (int i = 0; i < NSLOTS; i++) update[i] = ATTR_NORMAL;
    gridzn(znsn, 1);
    statusword("Updating...");

    int lo, hi;
    slot_range(umin, umax, &lo, &hi);
    int err = updwindows(type, lo, hi, seed);
    gridzn(znsn, 1);
    if (err < 0) nasafault(err);
    pdone();
}
