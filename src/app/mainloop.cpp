#include "app/mainloop.h"

#include "app/pexit.h"
#include "commands/commands.h"
#include "commands/dofile.h"
#include "platform/console.h"
#include "shell/header.h"
#include "shell/menu.h"
#include "shell/pending.h"
#include "store/ifile.h"

int xflag = 1;

// The dispatch: the one place that knows every command.
void mainloop() {
    // What UPDATE, RELOAD, SORT and PICK leave in the scratch tables stays there
    // until the next of them.
    static scratch work;
    setcursortype(CURSOR_HIDDEN);
    do {
        lowvideo();
        pheader(1);
        // What the last FILE action did, told once.
        pending_show();
        switch (mselect(&mnmenu)) {
        case MN_UPDATE:
            doupdate(work);
            close_chan(df);
            break;
        case MN_RELOAD:
            doreload(work);
            close_chan(df);
            break;
        case MN_LIST:
            dolist();
            close_chan(lf);
            break;
        case MN_SORT: dosort(work); break;
        case MN_FILE: dofile(); break;
        case MN_CLEAR: doclear(); break;
        case MN_PICK:
            dopick(work);
            close_chan(df);
            break;
        default: pexit(0);
        }
    } while (xflag);
    pexit(0);
}
