#include <cstring>

#include "files/fileacts.h"
#include "platform/console.h"
#include "platform/keys.h"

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
    cprintf("%s: %s (%s)\r\n", what, name, std::strerror(err));
    if (getkey() == K_EXT) getkey();
}
