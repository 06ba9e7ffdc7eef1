#include "files/znfopen.h"

#include <cstdio>
#include <cstring>

#include "files/getfname.h"
#include "platform/regfile.h"
#include "shell/msgline.h"
#include "store/roles.h"

namespace {

// A bulletin that is a file of the pair or the list file is refused, as FILE
// OPEN refuses it: the message in msg.
bool second_role(const ifile* f, const char* name, char* msg, size_t len) {
    if (f != &df) return false;
    return role_clash(name, sf.name, kf.name, lf.name, msg, len) || list_clash(name, lf.name, msg, len);
}

}  // namespace

int znfopen(ifile* fptr, const char* mode, const char* str) {
    std::snprintf(buf, sizeof buf, "%s", fptr->dname);
    for (;;) {
        if (getfname(str, fptr->dname, buf, sizeof fptr->name) != 0) return -1;
        char clash[2 * sizeof df.name + 80];
        if (second_role(fptr, buf, clash, sizeof clash)) {
            // The descriptor never takes the name.
            msgline(MSG_ROW, "%s", clash);
        } else {
            // getfname never returns a name longer than the descriptor holds.
            std::snprintf(fptr->name, sizeof fptr->name, "%.*s", FNAME_MAX, buf);
            fptr->chan = fopen_regular(fptr->name, mode);
            if (fptr->chan) return 0;
            msgname(MSG_ROW, "Cannot Open file: ", fptr->name, "");
        }
        // A name typed as it stands was wrong: offer the whole directory. A
        // pick from a listing keeps the pattern that was typed.
        if (std::strcmp(buf, fptr->dname) == 0) std::snprintf(fptr->dname, sizeof fptr->dname, "*.*");
        std::snprintf(buf, sizeof buf, "%s", fptr->dname);
    }
}
