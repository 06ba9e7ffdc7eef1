#include "shell/header.h"

#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/cutname.h"
#include "platform/shown.h"
#include "store/ifile.h"

namespace {

constexpr const char* NO_FILE = "<No File>";
constexpr const char* DF_LINE = "Using %s as Keplerian Data file\r\n";
constexpr const char* ZN_LINE = "Using %s and %s as Zenora files\r\n";
constexpr const char* LF_LINE = "Using %s as List file\r\n";

// Cells a header line leaves for its names: the row less the fixed text
// (the format without its "%s" and its "\r\n").
size_t room_of(const char* fmt, int names) {
    return SCR_COLS - (std::strlen(fmt) - 2 * static_cast<size_t>(names) - 2);
}

const char* named(const char* name) { return name[0] ? name : NO_FILE; }

// A name as the header shows it in `width` cells: typed or given text never
// moves the cursor, and a long one is cut on the screen so the line never wraps.
struct Shown {
    char text[SCR_COLS + 1];
    Shown(const char* name, size_t width) { cut_name(text, sizeof text, named(name), width); }
};

// Shares a line's room between two names: each gets what it needs when both
// fit, else a short one keeps all of it and the other takes the rest.
void share(const char* a, const char* b, size_t room, size_t* wa, size_t* wb) {
    size_t la = std::strlen(named(a));
    size_t lb = std::strlen(named(b));
    size_t half = room / 2;
    if (la + lb <= room) {
        *wa = la;
        *wb = lb;
    } else if (la <= half) {
        *wa = la;
        *wb = room - la;
    } else if (lb <= room - half) {
        *wa = room - lb;
        *wb = lb;
    } else {
        *wa = half;
        *wb = room - half;
    }
}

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
        std::snprintf(out, sizeof out, "%s", NO_FILE);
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
    cprintf_cut("Orbmend %s - orbital element files for Zenora - %s\r\n", ORBMEND_VERSION, ORBMEND_RELEASE_DATE);
    intensity(df.chflag);
    clreol();
    cprintf_cut(DF_LINE, Shown(df.name, room_of(DF_LINE, 1)).text);
    intensity(kf.chflag || sf.chflag);
    clreol();
    size_t ws, wk;
    share(sf.name, kf.name, room_of(ZN_LINE, 2), &ws, &wk);
    cprintf_cut(ZN_LINE, Shown(sf.name, ws).text, Shown(kf.name, wk).text);
    intensity(lf.chflag);
    clreol();
    cprintf_cut(LF_LINE, Shown(lf.name, room_of(LF_LINE, 1)).text);
}
