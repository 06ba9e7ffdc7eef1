#include "app/pexit.h"

#include <initializer_list>

#include "app/unsaved.h"
#include "platform/attrs.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "store/ifile.h"
#include "store/znwrite.h"

void pexit(int code, int (*after)(const znreport& r, int status)) {
    for (ifile* f : {&df, &sf, &kf, &lf}) close_chan(*f);
    znreport r = zn_due(false);
    bool failed = zn_writeback(r, false) != 0;

    textattr(ATTR_NORMAL);
    clrscr();
    setcursortype(CURSOR_NORMAL);
    terminal_stop();

    const int status = failed ? report_unsaved(r) : code;
    proc_exit(after ? after(r, status) : status);
}
