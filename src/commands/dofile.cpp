#include "commands/dofile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "commands/viewzn.h"
#include "files/getfname.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "save/save.h"
#include "save/seen.h"
#include "shell/header.h"
#include "shell/loadzn.h"
#include "shell/menu.h"
#include "shell/msgline.h"
#include "shell/settle.h"
#include "store/ifile.h"
#include "store/roles.h"
#include "store/tables.h"
#include "store/zndiff.h"
#include "store/znwrite.h"

// FILE works on the descriptors of one file type; each action below acts on
// the type's first descriptor and, for the pair, on kf after it. Each one
// puts in `told` the message for the main menu's screen that follows: what
// it did, or why it did nothing.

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

// Why a file of the pair was not written, in words short enough to leave
// its name room on the row.
const char* why_not_written(int err) {
    switch (err) {
    case SAVE_NOT_REGULAR: return "not a regular file";
    case SAVE_FOREIGN_LINK: return "a link owned by another user";
    case SAVE_NO_ROLLBACK: return "no place to keep its old bytes";
    default: return save_reason(err);
    }
}

// Writes the changed files of the pair that name a file back as one step
// (zn_writeback) and closes their streams; r tells which were due. A change
// flag is cleared only once its file holds the table; a failure leaves both
// flags set, so memory stays the newer copy, and becomes the message in
// `told`: `what` (such as "Nothing written"), the file that failed (the
// Kep file's first with kep_first) and why, then `then`. A file held back
// only because the other failed is named only if no other is. The name and
// the reason matter most: `then` is left off where the whole message would
// not fit the row. Returns 0 when nothing failed.
int znback(bool kep_first, znreport& r, const char* what, const char* then, notice& told) {
    r = zn_due(true);
    if (zn_writeback(r, kep_first) == 0) return 0;
    const int order[2] = {kep_first ? ZN_KF : ZN_SF, kep_first ? ZN_SF : ZN_KF};
    int failed = -1;
    for (int k : order) {
        if (r.due[k] && r.err[k] != 0 && (failed < 0 || r.err[failed] == SAVE_HELD)) failed = k;
    }
    char fmt[160];
    if (failed < 0) {
        std::snprintf(fmt, sizeof fmt, "%s; %s", what, then);
        told = notice_text(fmt);
        return -1;
    }
    const char* name = (failed == ZN_SF ? sf : kf).name;
    const char* why = why_not_written(r.err[failed]);
    int len = std::snprintf(fmt, sizeof fmt, "%s: %%s (%s); %s", what, why, then);
    if (len < 0 || static_cast<size_t>(len) - 2 + std::strlen(name) > SCR_COLS) {
        std::snprintf(fmt, sizeof fmt, "%s: %%s (%s)", what, why);
    }
    told = notice_names(fmt, {name});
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
    f.seen = file_seen{};
}

// The four names as they would be after the OPEN, each file in one role
// only (a new bulletin or list file not the other either); a clash is told
// and refuses the OPEN.
bool roles_clash(int type, const char* first, const char* second, notice& told) {
    char msg[2 * sizeof df.name + 80];
    const char* bulletin = type == FT_BULLETIN ? first : df.name;
    const char* list = type == FT_LIST ? first : lf.name;
    if (!role_clash(bulletin, type == FT_ZENORA ? first : sf.name, type == FT_ZENORA ? second : kf.name, list, msg,
                    sizeof msg) &&
        (type == FT_ZENORA || !list_clash(bulletin, list, msg, sizeof msg))) {
        return false;
    }
    told = notice_text(msg);
    return true;
}

// The files of the pair that a write-back without failure wrote, the name
// file first, into `names`; returns how many.
size_t written(const znreport& r, const char* names[2]) {
    size_t n = 0;
    if (r.due[ZN_SF]) names[n++] = sf.name;
    if (r.due[ZN_KF]) names[n++] = kf.name;
    return n;
}

constexpr char NOTHING_OPENED[] = "Nothing opened: no name changed";

// What OPEN of the pair did: the old files it wrote first, the new names.
notice tell_opened_pair(const znreport& r, const char* first, const char* second) {
    const char* names[4];
    size_t n = written(r, names);
    names[n] = first;
    names[n + 1] = second;
    const char* const fmt[3] = {"Opened %s and %s as Zenora files", "Wrote %s; opened %s and %s",
                                "Wrote %s and %s; opened %s and %s"};
    return notice_names(fmt[n], names, n + 2);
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
// other files. What a killed save left of the new pair is settled at once,
// and told in place of the names.
void fileopen(int type, notice& told) {
    ifile& f = *ftfirst(type);
    std::snprintf(buf, sizeof buf, "%.*s", static_cast<int>(sizeof f.dname), f.dname);
    told = notice_text(NOTHING_OPENED);
    clrscr();
    if (getfname(prompt_kind(type), f.dname, buf, 65)) return;
    if (type == FT_ZENORA) {
        std::snprintf(bufa, sizeof bufa, "%s", kf.dname);
        clrscr();
        if (getfname("ZN Kep", kf.dname, bufa, 65) || roles_clash(type, buf, bufa, told)) return;
        znreport r;
        if (znback(true, r, "No name changed", "the old files are not written", told)) return;
        told = tell_opened_pair(r, buf, bufa);
        take_name(kf, bufa);
    } else if (roles_clash(type, buf, nullptr, told)) {
        return;
    } else {
        told = notice_names(type == FT_BULLETIN ? "Opened %s as Keplerian Data file" : "Opened %s as List file", {buf});
    }
    take_name(f, buf);
    if (type == FT_ZENORA) {
        const notice settled = settled_notice(settle_pair());
        if (settled.text[0]) told = settled;
    }
}

// CLOSE/UPDATE: the pair is written back as one step; the bulletin and the
// list file are only closed.
void fileclose(int type, notice& told) {
    if (type == FT_ZENORA) {
        znreport r;
        if (znback(false, r, "Nothing written", "the changed slots stay in memory", told)) return;
        const char* names[2];
        size_t n = written(r, names);
        const char* const fmt[3] = {"Nothing to write: no slot changed", "Wrote %s", "Wrote %s and %s"};
        const char* const kept[3] = {fmt[0], "Wrote %s; its ~ backup could not be made",
                                     "Wrote %s and %s; their ~ backups could not be made"};
        told = notice_names((r.backup_err ? kept : fmt)[n], names, n);
        return;
    }
    ifile& f = *ftfirst(type);
    if (fnamed(f)) {
        close_chan(f);
        f.chflag = 0;
        told = notice_names("Closed %s", {f.name});
    }
}

// How DELETE left one file: moved aside, not there, not moved for the
// reason, not moved as NAME~ is a directory.
enum : int { DEL_ASIDE, DEL_ABSENT, DEL_FAILED, DEL_BLOCKED };

struct deleted {
    const char* name;
    int how;
    char reason[64];  // DEL_FAILED: the system's words, which name no file
};

// DELETE moves a file aside as NAME~, over an older NAME~, so that it can be
// had back by hand; a directory of that name is never taken away. A failure
// keeps its reason for the message of the next screen.
void delete_one(ifile& f, deleted& d) {
    d.name = f.name;
    d.how = DEL_FAILED;
    close_chan(f);
    f.chflag = 0;
    char aside[sizeof f.name + 1];
    std::snprintf(aside, sizeof aside, "%s~", f.name);
    struct stat st;
    int err = 0;
    if (lstat(f.name, &st) != 0) {
        err = errno;
        if (err == ENOENT) {
            d.how = DEL_ABSENT;
            return;
        }
    } else if (S_ISDIR(st.st_mode)) {
        err = EISDIR;
    } else if (std::rename(f.name, aside) != 0) {
        // A file is never put over a directory: then NAME~ is in the way.
        err = errno;
        if (err == EISDIR) d.how = DEL_BLOCKED;
    } else {
        d.how = DEL_ASIDE;
        seen_missing(f.seen);
        return;
    }
    std::snprintf(d.reason, sizeof d.reason, "%s", std::strerror(err));
}

// What DELETE did: the files it moved aside, then those that were not there
// or could not be moved.
notice tell_deleted(const deleted* d, size_t n) {
    size_t aside = 0, absent = 0;
    for (size_t i = 0; i < n; i++) {
        aside += d[i].how == DEL_ASIDE;
        absent += d[i].how == DEL_ABSENT;
    }
    notice told;
    if (n == 0) {
        told = notice_text("Nothing to delete: no file named");
    } else if (aside == n) {
        if (n == 1) told = notice_names("Deleted %s (kept as %s~)", {d[0].name, d[0].name});
        if (n == 2)
            told =
                notice_names("Deleted %s and %s (kept as %s~ and %s~)", {d[0].name, d[1].name, d[0].name, d[1].name});
    } else if (absent == n) {
        if (n == 1) told = notice_names("Nothing to delete: %s is not there", {d[0].name});
        if (n == 2) told = notice_names("Nothing to delete: %s and %s are not there", {d[0].name, d[1].name});
    } else if (n == 2 && d[0].how == DEL_FAILED && d[1].how == DEL_FAILED && !std::strcmp(d[0].reason, d[1].reason)) {
        // One reason for both: said once, so the names keep their room.
        char fmt[sizeof d[0].reason + 48];
        std::snprintf(fmt, sizeof fmt, "%%s and %%s not deleted (%s)", d[0].reason);
        told = notice_names(fmt, {d[0].name, d[1].name});
    } else {
        // A clause for each file, each naming it once or twice (as NAME~).
        const struct {
            const char* fmt;
            int names;
        } clause[] = {{"Deleted %%s (kept as %%s~)", 2},
                      {"%%s was not there", 1},
                      {"%%s not deleted (%s)", 1},
                      {"%%s not deleted (%%s~ is a directory)", 2}};
        char fmt[2 * (sizeof d[0].reason + 48)];
        const char* names[4];
        size_t at = 0, k = 0;
        for (int how : {DEL_ASIDE, DEL_ABSENT, DEL_FAILED, DEL_BLOCKED}) {
            for (size_t i = 0; i < n; i++) {
                if (d[i].how != how) continue;
                if (at) at += std::snprintf(fmt + at, sizeof fmt - at, "; ");
                at += std::snprintf(fmt + at, sizeof fmt - at, clause[how].fmt, d[i].reason);
                for (int j = 0; j < clause[how].names; j++) names[k++] = d[i].name;
            }
        }
        told = notice_names(fmt, names, k);
    }
    return told;
}

// DELETE: no confirmation; the name stays, and a file already gone is no fault.
void filedelete(int type, notice& told) {
    deleted d[2];
    size_t n = 0;
    for (ifile* f : {ftfirst(type), ftsecond(type)}) {
        if (f && fnamed(*f)) delete_one(*f, d[n++]);
    }
    told = tell_deleted(d, n);
}

// VIEW: the working set in the element viewer, loaded first if memory is
// not the newer copy. Only the pair has slots to show.
void fileview(int type, notice& told) {
    if (type != FT_ZENORA) {
        told = notice_text("Nothing to view: only the Zenora files hold slots");
        return;
    }
    bool newer = sf.chflag || kf.chflag;
    if (loadzn(1) < 0) return;
    viewzn(znsn, znkep, 0, NSLOTS - 1);
    if (newer) {
        told = notice_text("Viewed the slots in memory; their changes are not written yet");
    } else {
        told = notice_names("Viewed the slots as read from %s and %s", {sf.name, kf.name});
    }
}

void abandon_one(ifile& f) {
    f.chflag = 0;
    close_chan(f);
}

// What ABANDON of the pair drops: the slots in memory that differ from the
// files, which the next load reads again.
notice tell_dropped() {
    if (!sf.chflag && !kf.chflag) return notice_text("Nothing to drop: no slot changed");
    int n = slots_unlike_disk();
    if (n < 0) return notice_text("Dropped the changes in memory; the files cannot be read");
    if (n == 0) return notice_text("Nothing to drop: the slots are as the files hold them");
    char text[64];
    std::snprintf(text, sizeof text, "Dropped the changes to %d slot%s", n, n == 1 ? "" : "s");
    return notice_text(text);
}

// ABANDON: nothing is written; with the flags clear the next load reads the
// files again, dropping every slot change since they were last written.
void fileabandon(int type, notice& told) {
    if (type == FT_ZENORA) {
        told = tell_dropped();
    } else {
        const ifile& f = *ftfirst(type);
        told = notice_names(
            type == FT_BULLETIN ? "Nothing to drop: %s is only read" : "Nothing to drop: %s keeps what LIST appended",
            {f.name});
    }
    abandon_one(*ftfirst(type));
    if (ifile* s = ftsecond(type)) abandon_one(*s);
}

}  // namespace

notice dofile(session& s) {
    notice told;
    for (;;) {
        lowvideo();
        pheader(1);
        int action = mselect(&fmmenu);
        if (action == 0) return told;
        lowvideo();
        pheader(1);
        int type = mselect(&ftmenu);
        if (type == 0) continue;
        switch (action) {
        case FM_OPEN:
            fileopen(type, told);
            if (type == FT_ZENORA) std::snprintf(s.did, sizeof s.did, "OPEN of %s and %s", sf.name, kf.name);
            break;
        case FM_CLOSE: fileclose(type, told); break;
        case FM_DELETE: filedelete(type, told); break;
        case FM_VIEW: fileview(type, told); break;
        case FM_ABANDON: fileabandon(type, told); break;
        }
        return told;
    }
}
