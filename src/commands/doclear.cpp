/*
 * Resets the prompted range in memory once the working set is loaded, and leaves the undo label
 * and the next menu's message in the session.
 */
#include <algorithm>

#include <cstdio>

#include "commands/commands.h"
#include "commands/didtext.h"
#include "platform/console.h"
#include "shell/getrange.h"
#include "shell/grid.h"
#include "shell/help.h"
#include "shell/loadzn.h"
#include "shell/pdone.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

// CLEAR: resets a range of slots of the working set to placeholders.
void doclear(session& s) {
    int cmin, cmax;
    if (askrange("Clear", "", &cmin, &cmax, help_clear_range)) return;

    clrscr();
    statusword("Clearing...");
    if (loadzn(1) < 0) return;
    gridzn(znsn, 0);
    present();

    // The ends may come in either order: 9 and 5 become 5 and 9.
    int lo = std::min(cmin, cmax);
    int hi = std::max(cmin, cmax);
    // Without the change mark the next load would read the files again and lose the clearing.
    if (clrzn(znsn, znkep, lo, hi)) mark_pair_changed();
    did_range(s, "CLEAR", lo, hi);
    char slots[32], text[48];
    slots_text(slots, sizeof slots, lo, hi);
    std::snprintf(text, sizeof text, "Cleared %s", slots);
    s.told = notice_text(text);
    // Show the placeholders just written, bright.
    putrange(znsn, lo, hi);
    pdone();
}
