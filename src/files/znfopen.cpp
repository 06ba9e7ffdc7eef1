#include "files/znfopen.h"

#include <cerrno>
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

// Why a file did not open, in the words a new user looks for first.
const char* open_reason(int err) {
    switch (err) {
    case ENOENT: return "No such file";
    case REG_NOT_REGULAR: return "not a regular file";
    default: return std::strerror(err);
    }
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
            int err = 0;
            fptr->chan = fopen_regular(fptr->name, mode, &err);
            if (fptr->chan) return 0;
            char why[96];
            std::snprintf(why, sizeof why, " (%s)", open_reason(err));
            msgname(MSG_ROW, "Cannot Open file: ", fptr->name, why);
        }
        // A name typed as it stands was wrong: offer the whole directory. A
        // pick from a listing keeps the pattern that was typed.
        if (std::strcmp(buf, fptr->dname) == 0) std::snprintf(fptr->dname, sizeof fptr->dname, "*.*");
        std::snprintf(buf, sizeof buf, "%s", fptr->dname);
    }
}
