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
#include "shell/loadzn.h"
#include "shell/menu.h"
#include "shell/msgline.h"
#include "shell/settle.h"
#include "store/ifile.h"
#include "store/tables.h"
#include "store/znroles.h"
#include "store/znsave.h"
#include "store/znwrite.h"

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
    waitkey();
}

// Writes the changed files of the pair that name a file back as one step
// (zn_writeback) and closes their streams. A change flag is cleared only once
// its file holds the table; a failure is shown, a line for each file (the Kep
// file's first with kep_first), then one key, and leaves both flags set, so
// memory stays the newer copy. Returns 0 when nothing failed.
int znback(bool kep_first) {
    znreport r = zn_due(true);
    if (zn_writeback(r, kep_first) == 0) return 0;
    int row = MSG_ROW;
    const int order[2] = {kep_first ? ZN_KF : ZN_SF, kep_first ? ZN_SF : ZN_KF};
    for (int k : order) {
        if (!r.due[k] || r.err[k] == 0) continue;
        const char* name = (k == ZN_SF ? sf : kf).name;
        if (r.err[k] == ZN_NOT_REGULAR) {
            msgname(row++, "Not a regular file: ", name, "");
        } else if (r.err[k] == ZN_FOREIGN_LINK) {
            msgname(row++, "Not writing through a link owned by another user: ", name, "");
        } else {
            char after[128];
            std::snprintf(after, sizeof after, " (%s)", zn_reason(r.err[k]));
            msgname(row++, "Cannot write file: ", name, after);
        }
    }
    waitkey();
    return -1;
}

// The descriptor takes the new name; the next command that needs the file
// opens it. The prompt has already refused a name too long for the field.
void take_name(ifile& f, const char* name) {
    close_chan(f);
    size_t n = strnlen(name, sizeof f.name - 1);
    std::memcpy(f.name, name, n);
    f.name[n] = '\0';
    f.chflag = 0;
    f.seen = znseen{};
}

// The four names as they would be after the OPEN, each file in one role
// only; a clash is shown and refuses the OPEN.
bool roles_clash(int type, const char* first, const char* second) {
    char msg[2 * sizeof df.name + 80];
    if (!role_clash(type == FT_BULLETIN ? first : df.name, type == FT_ZENORA ? first : sf.name,
                    type == FT_ZENORA ? second : kf.name, type == FT_LIST ? first : lf.name, msg, sizeof msg)) {
        return false;
    }
    msgline(MSG_ROW, "%s", msg);
    waitkey();
    return true;
}

const char* prompt_kind(int type) {
    switch (type) {
    case FT_BULLETIN: return "Keplerian Data";
    case FT_ZENORA: return "ZN Satellite Name";
    default: return "List";
    }
}

// OPEN: new names for the type, unless a file would then have two roles. For
// the pair the old files are written back first, as one step; if they cannot
// be written no name changes, so the unsaved slots are not left behind for
// other files. What a killed save left of the new pair is settled at once.
void fileopen(int type) {
    ifile& f = *ftfirst(type);
    std::snprintf(buf, sizeof buf, "%.*s", static_cast<int>(sizeof f.dname), f.dname);
    clrscr();
    if (getfname(prompt_kind(type), f.dname, buf, 65)) return;
    if (type == FT_ZENORA) {
        std::snprintf(bufa, sizeof bufa, "%s", kf.dname);
        clrscr();
        if (getfname("ZN Kep", kf.dname, bufa, 65)) return;
        if (roles_clash(type, buf, bufa) || znback(true)) return;
        take_name(kf, bufa);
    } else if (roles_clash(type, buf, nullptr)) {
        return;
    }
    take_name(f, buf);
    if (type == FT_ZENORA) show_settled(settle_pair());
}

// CLOSE/UPDATE: the pair is written back as one step; the bulletin and the
// list file are only closed.
void fileclose(int type) {
    if (type == FT_ZENORA) {
        znback(false);
        return;
    }
    ifile& f = *ftfirst(type);
    if (fnamed(f)) {
        close_chan(f);
        f.chflag = 0;
    }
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
    if (loadzn(1) < 0) return;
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
