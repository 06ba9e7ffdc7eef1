#include "commands/dofile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "commands/viewzn.h"
#include "files/getfname.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "shell/header.h"
#include "shell/menu.h"
#include "shell/msgline.h"
#include "store/ifile.h"
#include "store/loadzn.h"
#include "store/tables.h"
#include "store/znfiles.h"

// FILE works on the descriptors of one file type; each action below acts on
// the type's first descriptor and, for the pair, on kf after it.

namespace {

ifile* ftfirst(int type) {
    switch (type) {
        case FT_BULLETIN: return &df;
        case FT_ZENORA: return &sf;
        default: return &lf;
    }
}

ifile* ftsecond(int type) { return type == FT_ZENORA ? &kf : nullptr; }

// A descriptor names a file when its name is not empty.
bool fnamed(const ifile& f) { return f.name[0] != '\0'; }

// "<what>: <name> (<reason>)" on the message row, then one key.
void ffail(const char* what, const char* name, int err) {
    char before[64];
    char after[128];
    std::snprintf(before, sizeof before, "%s: ", what);
    std::snprintf(after, sizeof after, " (%s)", std::strerror(err));
    msgname(MSG_ROW, before, name, after);
    if (getkey() == K_EXT) getkey();
}

// Writes a changed file of the pair back (kep: the Kep file from znkep, else
// the name file from znsn) and closes its stream. The change flag is cleared
// only once the file holds the table; a failed write is shown and leaves the
// flag set, so memory stays the newer copy. Returns 0 or the errno value.
int znback(ifile& f, bool kep) {
    close_chan(f);
    if (!f.chflag) return 0;
    int err = kep ? znsave_kf(f.name, znkep) : znsave_sf(f.name, znsn);
    if (err) {
        ffail("Cannot write file", f.name, err);
        return err;
    }
    f.chflag = 0;
    return 0;
}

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
        case FT_BULLETIN: return "Keplerian Data";
        case FT_ZENORA: return "ZN Satellite Name";
        default: return "List";
    }
}

// OPEN: new names for the type. For the pair both old files are written back
// first, the Kep file before the name file; if either cannot be written no
// name changes, so the unsaved slots are not left behind for other files.
void fileopen(int type) {
    ifile& f = *ftfirst(type);
    std::snprintf(buf, sizeof buf, "%s", f.dname);
    clrscr();
    if (getfname(prompt_kind(type), f.dname, buf, 65)) return;
    if (type == FT_ZENORA) {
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

// CLOSE/UPDATE: the name file is written before the Kep file; the bulletin
// and the list file are only closed.
void fileclose(int type) {
    ifile& f = *ftfirst(type);
    if (fnamed(f)) {
        if (type == FT_ZENORA) {
            znback(f, false);
        } else {
            close_chan(f);
            f.chflag = 0;
        }
    }
    if (type == FT_ZENORA && fnamed(kf)) znback(kf, true);
}

// unlink, not remove: a directory of that name is never taken away.
void delete_one(ifile& f) {
    if (!fnamed(f)) return;
    close_chan(f);
    if (unlink(f.name) != 0 && errno != ENOENT) ffail("Cannot delete file", f.name, errno);
    f.chflag = 0;
}

// DELETE: no confirmation; the name stays, and a file already gone is no fault.
void filedelete(int type) {
    delete_one(*ftfirst(type));
    if (ifile* s = ftsecond(type)) delete_one(*s);
}

// VIEW: the working set in the element viewer, loaded first if memory is
// not the newer copy. Only the pair has slots to show.
void fileview(int type) {
    if (type != FT_ZENORA) return;
    loadzn(1);
    viewzn(znsn, znkep, 0, NSLOTS - 1);
}

void abandon_one(ifile& f) {
    f.chflag = 0;
    close_chan(f);
}

// ABANDON: nothing is written; with the flags clear the next load reads the
// files again, dropping every slot change since they were last written.
void fileabandon(int type) {
    abandon_one(*ftfirst(type));
    if (ifile* s = ftsecond(type)) abandon_one(*s);
}

}  // namespace

void dofile() {
    for (;;) {
        lowvideo();
        pheader(1);
        int action = mselect(&fmmenu);
        if (action == 0) return;
        lowvideo();
        pheader(1);
        int type = mselect(&ftmenu);
        if (type == 0) continue;
        switch (action) {
            case FM_OPEN: fileopen(type); break;
            case FM_CLOSE: fileclose(type); break;
            case FM_DELETE: filedelete(type); break;
            case FM_VIEW: fileview(type); break;
            case FM_ABANDON: fileabandon(type); break;
        }
        return;
    }
}
