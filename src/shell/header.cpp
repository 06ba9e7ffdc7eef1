#include "shell/header.h"

#include "platform/console.h"
#include "shell/ifile.h"

#ifndef ORBMEND_VERSION
#define ORBMEND_VERSION "1.0"
#endif

namespace {
const char* shown(const char* name) { return name[0] ? name : "<No File>"; }

void intensity(bool high) {
    if (high) {
        highvideo();
    } else {
        lowvideo();
    }
}
}  // namespace

void pheader(int cflag) {
    if (cflag) {
        clrscr();
    } else {
        gotoxy(1, 1);
    }
    lowvideo();
    clreol();
    cprintf("Orbmend %s - orbital element files for Zenora - December 2026\r\n", ORBMEND_VERSION);
    intensity(df.chflag);
    clreol();
    cprintf("Using %s as Keplerian Data file\r\n", shown(df.name));
    intensity(kf.chflag || sf.chflag);
    clreol();
    cprintf("Using %s and %s as Zenora files\r\n", shown(sf.name), shown(kf.name));
    intensity(lf.chflag);
    clreol();
    cprintf("Using %s as List file\r\n", shown(lf.name));
}
