/*
 * Paints satellite names into the slot grid and writes the lines under it. The grid painters set
 * the colour first and leave placement to one per-slot routine. The summary and note lines share a
 * routine that sets the attribute back to normal.
 */
#include "shell/grid.h"

#include "platform/attrs.h"
#include "platform/console.h"
#include "platform/shown.h"
#include "store/slots.h"
#include "store/tables.h"

void putslot(const sat_name* sn, int i) {
    if (i < 0 || i >= NSLOTS) return;
    // Screen positions count from 1: slot 7 lands at column 2 * 16 + 1 = 33, row 2.
    gotoxy((i % 5) * 16 + 1, i / 5 + 1);
    // A name read from a file may fill its field without a terminator.
    char cell[sizeof sn[i].name + 1];
    shown_text(cell, sn[i].name, sizeof sn[i].name);
    cprintf("%-16s", cell);
}

void gridzn(const sat_name* sn, int marked) {
    if (!marked) textcolor(ATTR_NORMAL);
    for (int i = 0; i < NSLOTS; i++) {
        if (marked) textcolor(update[i]);
        putslot(sn, i);
    }
}

void putrange(const sat_name* sn, int a, int b) {
    int lo, hi;
    textcolor(ATTR_BRIGHT);
    if (!slot_range(a, b, &lo, &hi)) return;
    for (int i = lo; i <= hi; i++) putslot(sn, i);
}

void statusword(const char* text) {
    gotoxy(1, STATUS_ROW);
    highvideo();
    cputs(text);
}

namespace {

void brightline(int row, const char* text) {
    gotoxy(1, row);
    textattr(ATTR_BRIGHT);
    clreol();
    cputs_cut(text);
    textattr(ATTR_NORMAL);
}

}  // namespace

void summaryline(const char* text) { brightline(SUMMARY_ROW, text); }

void noteline(const char* text) { brightline(GRID_MSG_ROW, text); }
