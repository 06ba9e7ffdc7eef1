#include <cstdio>
#include <cstring>

#include "files/fileacts.h"
#include "files/getfname.h"
#include "platform/console.h"

namespace {
// The descriptor takes the new name; the next command that needs the file
// opens it. The prompt has already refused a name too long for the field.
void take_name(ifile& f, const char* name) {
    close_chan(f);
    size_t n = strnlen(name, sizeof f.name - 1);
    std::memcpy(f.name, name, n);
    f.name[n] = '\0';
    f.chflag = 0;
}

const char* prompt_kind(int type) {
    switch (type) {
        case 1: return "Keplerian Data";
        case 2: return "ZN Satellite Name";
        default: return "List";
    }
}
}  // namespace

// OPEN: new names for the type. For the pair both old files are written back
// first, the Kep file before the name file; if either cannot be written no
// name changes, so the unsaved slots are not left behind for other files.
void fileopen(int type) {
    ifile& f = *ftfirst(type);
    std::snprintf(buf, sizeof buf, "%s", f.dname);
    clrscr();
    if (getfname(prompt_kind(type), f.dname, buf, 65)) return;
    if (type == 2) {
        std::snprintf(bufa, sizeof bufa, "%s", kf.dname);
        clrscr();
        if (getfname("ZN Kep", kf.dname, bufa, 65)) return;
        int kerr = fnamed(kf) ? znback(kf, true) : 0;
        int serr = fnamed(sf) ? znback(sf, false) : 0;
        if (kerr || serr) return;
        take_name(kf, bufa);
    }
    take_name(f, buf);
}
