#include "commands/commands.h"
#include "commands/didtext.h"
#include "commands/nasafault.h"
#include "commands/noset.h"
#include "engine/bulletincheck.h"
#include "engine/stale.h"
#include "engine/updrun.h"
#include "files/znfopen.h"
#include "platform/attrs.h"
#include "platform/console.h"
#include "shell/formatmenu.h"
#include "shell/getrange.h"
#include "shell/grid.h"
#include "shell/help.h"
#include "shell/loadzn.h"
#include "shell/msgline.h"
#include "shell/pdone.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

// UPDATE: refreshes each slot of a range from the bulletin entries that are
// its object (same name or catalogue number) and not older than what it
// holds, leaving each slot where it is.
UpdReport doupdate(session& sess) {
    scratch& s = sess.work;
    int umin, umax;
    if (askrange("Update", "", &umin, &umax, help_update_range)) return UpdReport{};
    s.igflag = 0;
    if (znfopen(&df, "rt", "Keplerian Data") < 0) return UpdReport{};
    clrscr();
    const bformat* format = askformat(df.chan);
    if (!format) return UpdReport{};

    int seed = loadzn(0);
    if (seed < 0) return UpdReport{};
    // Every mark starts normal: the grid before the work is all in that colour.
    gridzn(znsn, 0);
    statusword("Updating...");
    present();

    int lo, hi;
    slot_range(umin, umax, &lo, &hi);
    did_range(sess, "UPDATE", umin, umax);
    UpdReport rep = updatezn(runsource{df.chan, format, [](void*) { return quitrequested(); }}, lo, hi, seed, s);
    // Asked to end: the main loop's next key read goes to the exit routine, which saves.
    if (rep.end == WINDOWS_QUIT) return rep;
    if (rep.end == WINDOWS_EMPTY) {
        noset();
        return rep;
    }
    if (rep.end == WINDOWS_READERR) {
        gridzn(znsn, 1);
        unreadable(s.readerr);
        return rep;
    }
    gridzn(znsn, 1);
    // Refused whole, or put back: nothing was taken, so there is nothing to sum up.
    if (bulletin_refused(rep.end) || (rep.end < 0 && format->ops->faults_at_end)) {
        nasafault(rep.end, s);
        pdone();
        return rep;
    }
    if (rep.end < 0) nasafault(rep.end, s);
    if (rep.end == WINDOWS_NOMEM) {
        textattr(ATTR_NORMAL);
        msgline(GRID_MSG_ROW, "%s", "Not enough memory for this bulletin's numbers that jump back: nothing updated");
    }
    // The slots whose set has gone too long without a newer one are counted.
    int stale[NSLOTS];
    if (rep.end >= 0) rep.stale = stale_slots(znsn, znkep, lo, hi, STALE_DAYS_DEFAULT, stale);
    char text[SCR_COLS + 1];
    summary_text(rep, text, sizeof text, SCR_COLS);
    summaryline(text);
    // Row 23 is free unless it tells why no set could be read.
    if (rep.end >= 0 && notes_text(rep, text, sizeof text, SCR_COLS) > 0) noteline(text);
    pdone();
    return rep;
}
