#include "files/znfopen.h"

#include <cstdio>
#include <cstring>

#include "files/getfname.h"
#include "platform/regfile.h"
#include "shell/msgline.h"

int znfopen(ifile* fptr, const char* mode, const char* str) {
    std::snprintf(buf, sizeof buf, "%s", fptr->dname);
    for (;;) {
        if (getfname(str, fptr->dname, buf, sizeof fptr->name) != 0) return -1;
        // getfname never returns a name longer than the descriptor holds.
        std::snprintf(fptr->name, sizeof fptr->name, "%.*s", FNAME_MAX, buf);
        fptr->chan = fopen_regular(fptr->name, mode);
        if (fptr->chan) return 0;
        msgname(MSG_ROW, "Cannot Open file: ", fptr->name, "");
        // A name typed as it stands was wrong: offer the whole directory. A
        // pick from a listing keeps the pattern that was typed.
        if (std::strcmp(fptr->name, fptr->dname) == 0) std::snprintf(fptr->dname, sizeof fptr->dname, "*.*");
        std::snprintf(buf, sizeof buf, "%s", fptr->dname);
    }
}
