#include "app/mainloop.h"

#include "app/commandtable.h"
#include "app/pexit.h"
#include "commands/session.h"
#include "platform/console.h"
#include "shell/header.h"
#include "shell/menu.h"
#include "shell/notice.h"

int xflag = 1;

void mainloop(session& s) {
    setcursortype(CURSOR_HIDDEN);
    do {
        lowvideo();
        pheader(1);
        // What the last command left to tell, told once.
        notice_show(s.told);
        const int item = mselect(&mnmenu);
        if (item == 0) pexit(0);
        runcommand(item, s);
    } while (xflag);
    pexit(0);
}
