#include <algorithm>
#include <cstring>

#include <cstdio>

#include "commands/commands.h"
#include "commands/didtext.h"
#include "engine/sortzn.h"
#include "platform/ascii.h"
#include "platform/attrs.h"
#include "platform/console.h"
#include "readers/blkstp.h"
#include "shell/getrange.h"
#include "shell/grid.h"
#include "shell/help.h"
#include "shell/loadzn.h"
#include "shell/menu.h"
#include "shell/pdone.h"
#include "store/fieldbits.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"

namespace {

// A range text whose last character, after trailing white space, is r or R
// asks for the reverse order.
int reverse_asked(char* text) {
    blkstp(text);
    size_t n = std::strlen(text);
    if (n == 0) return 0;
    char& last = text[n - 1];
    last = ascii_lower(last);
    return last == 'r';
}

}  // namespace

// SORT: puts a range of slots in order of name or of catalogue id. The sort
// runs on a copy in the scratch tables, which then goes back to the working set.
void dosort(session& sess) {
    scratch& s = sess.work;
    int smin, smax;
    if (askrange("Sort", "End range with r to reverse sort", &smin, &smax, help_sort_range)) return;
    int rflag = reverse_asked(buf);

    clrscr();
    int type = mselect(&stmenu);
    if (type == 0) return;
    if (loadzn(0) < 0) return;

    clrscr();
    statusword("Sorting....");
    present();
    zncpy(s.tznsn, s.tznkep, 0, NSLOTS - 1, znsn, znkep, 0);
    sortzn(s.tznsn, s.tznkep, smin, smax, type, rflag);

    for (auto& m : update) m = ATTR_NORMAL;
    gridzn(s.tznsn, 1);

    int lo, hi;
    slot_range(smin, smax, &lo, &hi);
    for (int i = lo; i <= hi; i++) s.dataflg[i] = DF_ALL;
    if (markzn(s.tznsn, smin, smax) > 0) mark_pair_changed();
    zncpy(znsn, znkep, 0, NSLOTS - 1, s.tznsn, s.tznkep, 0);
    gridzn(znsn, 1);
    did_range(sess, "SORT", smin, smax);
    char slots[32], text[64];
    slots_text(slots, sizeof slots, smin, smax);
    std::snprintf(text, sizeof text, "Sorted %s by %s%s", slots, type == 1 ? "name" : "id",
                  rflag ? ", in reverse" : "");
    sess.told = notice_text(text);
    pdone();
}
