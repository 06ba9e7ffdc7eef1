#include "store/grid.h"

#include "platform/console.h"
#include "platform/shown.h"
#include "store/tables.h"

void putslot(const sat_name* sn, int i) {
    if (i < 0 || i >= NSLOTS) return;
    gotoxy((i % 5) * 16 + 1, i / 5 + 1);
    // A name read from a file may fill its field without a terminator.
    char cell[sizeof sn[i].name + 1];
    shown_text(cell, sn[i].name, sizeof sn[i].name);
    cprintf("%-16s", cell);
}

void gridzn(const sat_name* sn, int marked) {
    if (!marked) textcolor(7);
    for (int i = 0; i < NSLOTS; i++) {
        if (marked) textcolor(update[i]);
        putslot(sn, i);
    }
}
