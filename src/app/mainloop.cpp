#include "app/mainloop.h"

#include <sys/stat.h>

#include <cerrno>

#include "app/commandtable.h"
#include "app/pexit.h"
#include "commands/doundo.h"
#include "commands/session.h"
#include "platform/console.h"
#include "shell/header.h"
#include "shell/menu.h"
#include "shell/notice.h"
#include "store/ifile.h"

int xflag = 1;

namespace {

// A bulletin that is not there (no name, or no file of that name) leaves
// UPDATE, RELOAD and PICK nothing to read.
bool bulletin_there() {
    struct stat st;
    return df.name[0] && (stat(df.name, &st) == 0 || errno != ENOENT);
}

}  // namespace

void mainloop(session& s) {
    setcursortype(CURSOR_HIDDEN);
    do {
        lowvideo();
        pheader(1);
        // What the last command left to tell, told once; else, while there
        // is no bulletin, where the way starts.
        if (!s.told.text[0] && !bulletin_there()) {
            s.told = notice_names("UPDATE needs a bulletin (%s is not here); F1 tells where to get one", {df.name});
        }
        notice_show(s.told);
        const int item = mselectkeys(&mnmenu, 1, main_menu_keys);
        if (item == 0) pexit(0, true);
        if (item == MENU_EXTRA) {
            doundo(s);
            continue;
        }
        runcommand(item, s);
    } while (xflag);
    pexit(0, true);
}
