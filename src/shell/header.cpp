#include "shell/header.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/shown.h"
#include "store/ifile.h"

namespace {
// A name as the header shows it: typed or given text never moves the cursor.
struct Shown {
    char text[sizeof ifile::name];
    explicit Shown(const char* name) { shown_fname(text, name); }
};

void intensity(bool high) {
    if (high) {
        highvideo();
    } else {
        lowvideo();
    }
}
}  // namespace

void shown_fname(char (&out)[sizeof ifile::name], const char* name) {
    if (name[0]) {
        shown_text(out, name, sizeof out - 1);
    } else {
        std::snprintf(out, sizeof out, "%s", "<No File>");
    }
}

void pheader(int cflag) {
    if (cflag) {
        clrscr();
    } else {
        gotoxy(1, 1);
    }
    lowvideo();
    clreol();
    // The build gives the version and release date (CMakeLists.txt), which the manual page names too.
    cprintf("Orbmend %s - orbital element files for Zenora - %s\r\n", ORBMEND_VERSION, ORBMEND_RELEASE_DATE);
    intensity(df.chflag);
    clreol();
    cprintf("Using %s as Keplerian Data file\r\n", Shown(df.name).text);
    intensity(kf.chflag || sf.chflag);
    clreol();
    cprintf("Using %s and %s as Zenora files\r\n", Shown(sf.name).text, Shown(kf.name).text);
    intensity(lf.chflag);
    clreol();
    cprintf("Using %s as List file\r\n", Shown(lf.name).text);
}
