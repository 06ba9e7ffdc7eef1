/*
 * Shows the closing prompt, waits for one key, then discards keys already waiting.
 */
#include "store/pdone.h"

#include "platform/attrs.h"
#include "platform/console.h"

void pdone() {
    gotoxy(1, 22);
    textcolor(ATTR_BRIGHT);
    highvideo();
    cputs("Done...   Any key to continue");
    getkey();
    while (kbhit()) getkey();
    textcolor(ATTR_NORMAL);
}
