#include "shell/pdone.h"

#include "platform/attrs.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "shell/grid.h"
#include "shell/help.h"

void pdone() {
    gotoxy(1, STATUS_ROW);
    textcolor(ATTR_BRIGHT);
    highvideo();
    cputs("Done...   Any key to continue");
    // Keys typed while the command worked would end the pause before anyone
    // has seen its result.
    dropkeys();
    while (is_help_key(readkey())) showhelp(help_pause);
    while (kbhit()) getkey();
    textcolor(ATTR_NORMAL);
}
