#include "files/getfname.h"

#include <cstdio>
#include <cstring>

#include "files/flist.h"
#include "files/fselect.h"
#include "files/qsdir.h"
#include "platform/console.h"
#include "platform/fnpath.h"
#include "readers/blkstp.h"
#include "shell/editline.h"
#include "shell/header.h"
#include "shell/help.h"
#include "shell/msgline.h"

namespace {

// Room for a directory of a typed text joined with the longest listed name.
constexpr int MERGED = FNAME_MAX + FF_NAMELEN + 2;

// A refused name, shown on one row.
void too_long(const char* name) { msgname(MSG_ROW, "File name too long: ", name, ""); }

// Takes a merged name into buf when it fits the descriptor's name and buf;
// otherwise says so and leaves buf as it is.
bool take(char* buf, int len, const char* merged, int n) {
    if (n < 0 || n > FNAME_MAX || n >= len) {
        too_long(merged);
        return false;
    }
    std::memcpy(buf, merged, static_cast<size_t>(n) + 1);
    return true;
}

}  // namespace

int getfname(const char* tstr, char* wcstr, char* text, int len) {
    for (;;) {
        pheader(0);
        gotoxy(1, 6);
        clreol();
        if (!text[0]) std::snprintf(text, static_cast<size_t>(len), "*.*");
        cprintf("Enter %s file name:  <Esc to abort> \r\n", tstr);
        clreol();
        if (editline(text, len, help_file_name)) return -1;
        blkstp(text);
        // A directory alone lists what it holds at once.
        const size_t typed_len = std::strlen(text);
        if (typed_len > 0 && text[typed_len - 1] == '/' && typed_len + 3 < static_cast<size_t>(len)) {
            std::memcpy(text + typed_len, "*.*", 4);
        }
        fnparts typed;
        int flags = std::strlen(text) > FNAME_MAX ? -1 : fnsplit(text, &typed);
        if (flags < 0) {
            too_long(text);
            continue;
        }
        if (wcstr) std::snprintf(wcstr, FNAME_MAX + 1, "%s", text);
        if ((flags & FN_FILENAME) && !(flags & FN_WILDCARDS)) return 0;

        // The listing's further chunks go with this pass, whichever way it ends.
        flist_owner chunks(&flist);
        getflist(&flist, text, 0);
        qsdir(&flist);
        int k = fselect(&flist);
        char merged[MERGED];
        if (k == -1) return -1;
        if (k == -2) {
            msgline(MSG_ROW, "No matching files in directory");
            int n = fnmerge(merged, sizeof merged, typed.drive, typed.dir, "*", ".*");
            take(text, len, merged, n);
            continue;
        }
        struct flist* c = &flist;
        while (c && k >= c->count) {
            k -= c->count;
            c = c->next;
        }
        if (!c) return -2;
        // A listed name holds no directory: it is the whole file part.
        int n = fnmerge(merged, sizeof merged, typed.drive, typed.dir, c->files[k].ff_name, "");
        if (take(text, len, merged, n)) return 0;
    }
}
