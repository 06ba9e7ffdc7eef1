/*
 * Shows one slot at a time on a full screen and lets the keys step through a range until Enter,
 * Esc or 0. viewzn holds the current slot and the loop, draw_slot paints it, and moved turns a key
 * into the next slot. The slot is painted anew after each key that does not end the loop, which
 * also brings it back after the help screen.
 */
#include "commands/viewzn.h"

#include <algorithm>

#include "engine/listfmt.h"
#include "platform/attrs.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "readers/daynum.h"
#include "shell/help.h"
#include "store/ifile.h"

namespace {

// One field a row; a row is cut at column 80, so a huge value never runs
// onto the next field or the key prompt.
void draw_slot(const sat_name* snbase, const kepfile* kbase, int i) {
    // Without a table of elements the screen shows just the slot number and the name.
    slot_texts t;
    slot_texts_of(snbase[i], kbase ? &kbase[i] : nullptr, 1, t);
    clrscr();
    cprintf_cut("\r\nSat  : %d\r\nName : %-16s\r\n", i, t.name);
    if (kbase) {
        const kepfile& k = kbase[i];
        strdate(buf, k.etime);
        cprintf_cut("Id   : %-20s\r\nEpoch: %s (%.8lf) ", t.sid, buf, k.etime);
        double age = kep_age(k.etime);
        // The shared buf held the date until here; the date has to be printed before the flag text
        // overwrites it.
        age_flag(buf, sizeof buf, age);
        cprintf_cut("%.0lf Days %s\r\n", age, buf);
        cprintf_cut("Inc  : %.4lf\r\nRaan : %.4lf\r\nEcc  : %.7lf\r\n", k.inc, k.raan, k.ecc);
        cprintf_cut("AP   : %.4lf\r\nMA   : %.4lf\r\nMM   : %.8lf\r\n", k.ap, k.ma, k.mm);
        // A precision of 0 prints nothing at all for the value 0, so a zero ERev leaves its field
        // empty.
        cprintf_cut("Decay: %le\r\nERev : %.0ld\r\n", k.decay, static_cast<long>(k.erev));
        cprintf_cut("Blat : %lf\r\nBlon : %lf\r\n", k.blat, k.blon);
        cprintf_cut("Mode : %s\r\n", t.mode);
        cprintf_cut("Freq : %s\r\n", t.freq);
        cprintf_cut("Stype: %d\r\n", k.stype);
        cprintf_cut("Mtype: %d\r\n", k.mtype);
    }
    gotoxy(1, 22);
    highvideo();
    cputs("Cursor Keys to position, 0 to Exit");
    textcolor(ATTR_NORMAL);
}

// The slot an extended key moves to, or -1 for a key that means nothing here.
int moved(int scan, int cur, int st, int end) {
    // Steps stop at the ends of the range instead of wrapping: PgDn from 95 with end 99 gives 99.
    // As st is not negative, -1 cannot be mistaken for a slot.
    switch (scan) {
    case SC_UP:
    case SC_LEFT: return std::max(cur - 1, st);
    case SC_DOWN:
    case SC_RIGHT: return std::min(cur + 1, end);
    case SC_PGUP: return std::max(cur - 10, st);
    case SC_PGDN: return std::min(cur + 10, end);
    case SC_HOME: return st;
    case SC_END: return end;
    default: return -1;
    }
}

}  // namespace

int viewzn(const sat_name* snbase, const kepfile* kbase, int st, int end) {
    if (end > NSLOTS - 1) end = NSLOTS - 1;
    if (st < 0) st = 0;
    // A missing name table, or a range with nothing left after the limits, returns before the
    // screen is touched.
    if (!snbase || st > end) return 0;
    int cur = st;
    for (;;) {
        draw_slot(snbase, kbase, cur);
        int c = readkey();
        if (c == K_ENTER || c == K_ESC || c == '0') break;
        if (is_help_key(c)) {
            showhelp(help_viewer);
            continue;
        }
        // Ordinary keys count as no move and ring the bell.
        int next = is_ext(c) ? moved(scan_of(c), cur, st, end) : -1;
        if (next < 0) {
            putch(BELL);
        } else {
            cur = next;
        }
    }
    clrscr();
    return 0;
}
