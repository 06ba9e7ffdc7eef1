#include "store/grid.h"

#include "platform/console.h"
#include "platform/shown.h"
#include "store/tables.h"

void putslot(const sat_name* sn, int i) {
    if (i < 0 || i >= NSLOTS) return;
    gotoxy((i % 5) * 16 + 1, i / 5 + 1);
    // A name read from a file may fill its field without a terminator.
    char cell[sizeof sn[i].name + 1];
    size_t n = 0;
    for (; n < sizeof sn[i].name && sn[i].name[n]; n++) cell[n] = shown_char(sn[i].name[n]);
    cell[n] = '\0';
    cprintf("%-16s", cell);
}

void gridzn(const sat_name* sn, int marked) {
    if (!marked) textcolor(7);
    for (int i = 0; i < NSLOTS; i++) {
        if (marked) textcolor(update[i]);
        putslot(sn, i);
    }
}
