#include "store/pdone.h"

#include "platform/console.h"

void pdone() {
    gotoxy(1, 22);
    textcolor(15);
    highvideo();
    cputs("Done...   Any key to continue");
    getkey();
    while (kbhit()) getkey();
    textcolor(7);
}
