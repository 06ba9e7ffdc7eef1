#include "commands/viewzn.h"

#include "engine/listfmt.h"
#include "platform/attrs.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "readers/daynum.h"
#include "shell/cursor.h"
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

// One slot a screen: Up and Left go back one slot, Down and Right on one,
// PgUp and PgDn ten.
constexpr cursorkeys SLOT_KEYS = {1, 10, true};

}  // namespace

int viewzn(const sat_name* snbase, const kepfile* kbase, int st, int end) {
    if (end > NSLOTS - 1) end = NSLOTS - 1;
    if (st < 0) st = 0;
    if (!snbase || st > end) return 0;
    int cur = st;
    for (;;) {
        draw_slot(snbase, kbase, cur);
        const Key k = readkey();
        if (k.kind == KeyKind::Enter || k.kind == KeyKind::Esc || is_char(k, '0')) break;
        if (is_help_key(k)) {
            showhelp(help_viewer);
            continue;
        }
        const int to = cursor_to(SLOT_KEYS, end - st + 1, cur - st, k);
        if (to < 0) {
            putch(BELL);
        } else {
            cur = st + to;
        }
    }
    clrscr();
    return 0;
}
