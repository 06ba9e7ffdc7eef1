#include <cstdio>
#include <cstring>

#include "commands/commands.h"
#include "commands/didtext.h"
#include "commands/nasafault.h"
#include "commands/noset.h"
#include "commands/pickview.h"
#include "engine/picklist.h"
#include "files/znfopen.h"
#include "platform/attrs.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "shell/formatmenu.h"
#include "shell/getrange.h"
#include "shell/grid.h"
#include "shell/help.h"
#include "shell/loadzn.h"
#include "shell/msgline.h"
#include "shell/pdone.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

void bell(pickview& v, const char* why) {
    putch(BELL);
    std::snprintf(v.note, sizeof v.note, "%s", why);
}

void pick(pickview& v) {
    picklist& pl = v.pl;
    if (pl.nshown == 0) {
        bell(v, "No set to pick here");
        return;
    }
    const int done = pick_toggle(pl, pl.shown[v.at]);
    if (done == PICK_SWAPPED) {
        std::snprintf(v.note, sizeof v.note, "%s", "Another set of this object was picked: this one takes its place");
        return;
    }
    if (done != PICK_FULL) return;
    if (pl.slots == 0) {
        bell(v, "The range holds no slot: nothing can be picked");
    } else {
        char why[SCR_COLS + 1];
        std::snprintf(why, sizeof why, "All %d %s of the range %s picked: Enter on a picked set unpicks it", pl.slots,
                      pl.slots == 1 ? "slot" : "slots", pl.slots == 1 ? "is" : "are");
        bell(v, why);
    }
}

// F10: the picks read again and copied; the grid shows what changed.
int copy_picks(pickview& v, const runsource& src, scratch& s) {
    const picklist& pl = v.pl;
    const int r = pick_reread(pl, pl.picks, pl.npicks, src, s);
    clrscr();
    if (r == PICK_READERR) {
        gridzn(znsn, 0);
        unreadable(s.readerr);
        return 0;
    }
    if (r != PICK_OK) {
        gridzn(znsn, 0);
        textattr(ATTR_NORMAL);
        msgline(GRID_MSG_ROW, "%s",
                r == PICK_CHANGED ? "The bulletin changed since it was listed: nothing copied"
                                  : "The bulletin cannot be read again: nothing copied");
        pdone();
        return 0;
    }
    const pickdone d = pick_into(v.lo, s, pl.npicks);
    gridzn(znsn, 0);
    textcolor(ATTR_BRIGHT);
    for (int i = d.lo; i < d.lo + d.count; i++) putslot(znsn, i);
    char text[SCR_COLS + 1];
    pick_summary(d, text, sizeof text);
    summaryline(text);
    pdone();
    return d.count;
}

// Backspace: the filter's last character taken away.
void erase_filter(pickview& v) {
    const size_t len = std::strlen(v.pl.filter);
    if (len == 0) {
        putch(BELL);
        return;
    }
    char text[PICK_FILTER_MAX + 1];
    std::memcpy(text, v.pl.filter, len - 1);
    text[len - 1] = '\0';
    pickview_filter(v, text);
}

// A printable character: added to the filter while it has room.
void type_filter(pickview& v, char c) {
    const size_t len = std::strlen(v.pl.filter);
    if (len >= static_cast<size_t>(PICK_FILTER_MAX)) {
        char why[SCR_COLS + 1];
        std::snprintf(why, sizeof why, "The filter takes at most %d characters", PICK_FILTER_MAX);
        bell(v, why);
        return;
    }
    char text[PICK_FILTER_MAX + 1];
    std::memcpy(text, v.pl.filter, len);
    text[len] = c;
    text[len + 1] = '\0';
    pickview_filter(v, text);
}

// Esc: with picks made, asks "Drop 2 picks? (y/n)" on the note row; only y
// drops them.
bool drop_picks(pickview& v) {
    const int n = v.pl.npicks;
    if (n == 0) return true;
    std::snprintf(v.note, sizeof v.note, "Drop %d pick%s? (y/n)", n, n == 1 ? "" : "s");
    pickview_draw(v);
    const Key k = readkey();
    v.note[0] = '\0';
    return is_char(k, 'y') || is_char(k, 'Y');
}

// The keys of the list, until F10 or Esc. Returns the sets copied.
int pick_keys(pickview& v, const runsource& src, scratch& s) {
    for (;;) {
        pickview_fit(v);
        pickview_draw(v);
        setcursortype(CURSOR_NORMAL);
        const Key k = readkey();
        v.note[0] = '\0';
        if (pickview_move(v, k)) continue;
        switch (k.kind) {
        case KeyKind::F1:
            // Help is drawn on the model alone.
            below_clear();
            showhelp(help_pick_list);
            break;
        case KeyKind::F10:
            if (v.pl.npicks == 0) {
                bell(v, "Nothing picked yet: Enter picks the highlighted set");
                break;
            }
            setcursortype(CURSOR_HIDDEN);
            below_clear();
            return copy_picks(v, src, s);
        case KeyKind::Esc:
            if (drop_picks(v)) {
                setcursortype(CURSOR_HIDDEN);
                below_clear();
                return 0;
            }
            break;
        case KeyKind::Enter: pick(v); break;
        case KeyKind::Backspace: erase_filter(v); break;
        case KeyKind::CtrlU: pickview_filter(v, ""); break;
        case KeyKind::Char:
            if (k.ch >= ' ' && k.ch < K_DEL127) {
                type_filter(v, static_cast<char>(k.ch));
            } else {
                putch(BELL);
            }
            break;
        default: putch(BELL); break;
        }
    }
}

// Why the list could not be made, under a cleared screen, then the pause.
void list_failed(int r, const scratch& s) {
    textattr(ATTR_NORMAL);
    if (r < 0) {
        nasafault(r, s);
    } else if (r == PICK_READERR) {
        unreadable(s.readerr);
        return;
    } else if (r == PICK_NOMEM) {
        msgline(GRID_MSG_ROW, "%s", "Not enough memory for the list of this bulletin's sets");
    } else {
        msgline(GRID_MSG_ROW, "%s", "The bulletin cannot be read again from a set's place: nothing to pick from");
    }
    pdone();
}

}  // namespace

// PICK: the range prompt, the bulletin and its format, then the list of its
// sets to pick from; F10 copies the picks into the range's first slots.
int dopick(session& sess) {
    scratch& s = sess.work;
    int a, b;
    if (askrange("pick into", "", &a, &b, help_pick_range)) return 0;
    int lo, hi;
    const int slots = slot_range(a, b, &lo, &hi) ? hi - lo + 1 : 0;
    if (znfopen(&df, "rt", "Keplerian Data") < 0) return 0;
    clrscr();
    const bformat* format = askformat(df.chan);
    if (!format) return 0;
    // The slot column needs the working set; the status word stands while the bulletin is read.
    if (loadzn(1) < 0) return 0;
    statusword("Reading...");
    present();
    picklist pl;
    const runsource src{df.chan, format, [](void*) { return quitrequested(); }};
    const int r = picklist_read(pl, src, slots, s);
    // Asked to end: nothing has changed, and the main loop's next key read goes to the exit routine.
    if (r == PICK_QUIT) return 0;
    textattr(ATTR_NORMAL);
    clrscr();
    if (r != PICK_OK) {
        list_failed(r, s);
        return 0;
    }
    // Nothing to pick from: said as UPDATE and RELOAD say it.
    if (pl.nrows == 0) {
        noset();
        return 0;
    }
    picklist_slots(pl, znsn);
    did_range(sess, "PICK", a, b);
    pickview v{pl, lo, 0, 0, ""};
    return pick_keys(v, src, s);
}
