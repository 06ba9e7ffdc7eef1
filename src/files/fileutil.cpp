/*
 * Maps a file type number to its descriptors for the FILE actions and shows a failed action's
 * reason.
 */
#include <cstring>

#include "files/fileacts.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/shown.h"

ifile* ftfirst(int type) {
    switch (type) {
        case 1: return &df;
        case 2: return &sf;
        default: return &lf;
    }
}

ifile* ftsecond(int type) { return type == 2 ? &kf : nullptr; }

bool fnamed(const ifile& f) { return f.name[0] != '\0'; }

void ffail(const char* what, const char* name, int err) {
    gotoxy(1, 9);
    clreol();
    char shown[65];
    shown_text(shown, name, sizeof shown - 1);
    cprintf("%s: %s (%s)\r\n", what, shown, std::strerror(err));
    // An extended key takes two reads; the second half must not reach the next prompt.
    if (getkey() == K_EXT) getkey();
}
