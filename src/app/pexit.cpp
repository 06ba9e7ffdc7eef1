/*
 * Ends a run in a fixed order: streams closed, pair written back, screen restored, and only then
 * the outcome reported, so that clearing the screen cannot wipe the messages.
 */
#include "app/pexit.h"

#include <initializer_list>

#include "app/saved.h"
#include "app/unsaved.h"
#include "platform/attrs.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "store/ifile.h"
#include "store/znwrite.h"

void pexit(int code, bool tell_saved, int (*after)(const znreport& r, int status)) {
    for (ifile* f : {&df, &sf, &kf, &lf}) close_chan(*f);
    znreport r = zn_due(false);
    bool failed = zn_writeback(r, false) != 0;

    textattr(ATTR_NORMAL);
    clrscr();
    setcursortype(CURSOR_NORMAL);
    terminal_stop();

    int status = code;
    if (failed) {
        status = report_unsaved(r);
    } else {
        report_backups(r);
        if (tell_saved) report_saved(r);
    }
    // `after` has the last word: its result replaces even the status of a failed save.
    proc_exit(after ? after(r, status) : status);
}
