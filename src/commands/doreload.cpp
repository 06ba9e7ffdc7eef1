#include <algorithm>
#include <cstring>

#include "commands/commands.h"
#include "commands/didtext.h"
#include "commands/nasafault.h"
#include "commands/noset.h"
#include "engine/updrun.h"
#include "files/znfopen.h"
#include "platform/console.h"
#include "shell/formatmenu.h"
#include "shell/getrange.h"
#include "shell/grid.h"
#include "shell/help.h"
#include "shell/loadzn.h"
#include "shell/pdone.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

// RELOAD: replaces a range of slots, in order, with the first 100 bulletin
// entries, whatever their names.
UpdReport doreload(session& sess) {
    scratch& s = sess.work;
    int rmin, rmax;
    if (askrange("Reload", "Enter i to ignore Sat #", &rmin, &rmax, help_reload_range)) return UpdReport{};
    rangelower(buf);
    s.igflag = std::strchr(buf, 'i') != nullptr;
    clrzn(s.tznsn, s.tznkep, 0, NSLOTS - 1);
    if (znfopen(&df, "rt", "Keplerian Data") < 0) return UpdReport{};
    clrscr();
    const bformat* format = askformat(df.chan);
    if (!format) return UpdReport{};

    // The status word and the names as they were stand while the bulletin is read.
    clrscr();
    statusword("Reloading...");
    if (loadzn(1) < 0) return UpdReport{};
    gridzn(znsn, 0);
    present();
    int err = reloadread(runsource{df.chan, format, [](void*) { return quitrequested(); }}, s);
    if (err < 0) {
        nasafault(err, s);
        pdone();
        return UpdReport{};
    }
    if (err == WINDOWS_READERR) {
        unreadable(s.readerr);
        return UpdReport{};
    }
    if (err == WINDOWS_EMPTY) {
        noset();
        return UpdReport{};
    }
    // Asked to end: nothing has changed yet, and the main loop's next key
    // read goes to the exit routine.
    if (quitrequested()) return UpdReport{};

    const UpdReport rep = reloadzn(rmin, rmax, s);
    did_range(sess, "RELOAD", rmin, rmax);
    putrange(znsn, rmin, rmax);
    char text[SCR_COLS + 1];
    summary_text(rep, text, sizeof text, SCR_COLS);
    summaryline(text);
    if (notes_text(rep, text, sizeof text, SCR_COLS) > 0) noteline(text);
    pdone();
    return rep;
}
