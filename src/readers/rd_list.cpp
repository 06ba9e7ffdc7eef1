#include "readers/rd_list.h"

#include <cstring>

#include "readers/listline.h"

int rd_list(FILE* chan, scratch& s, int off) {
    std::memset(s.dataflg, 0, sizeof s.dataflg);
    char line[81];
    listcount count;
    listcount_start(count, s.igflag);
    int result = 0;
    int last = -1;
    while (std::fgets(line, sizeof line, chan)) {
        bool header;
        char* p;
        if (!list_number(count, line, &header, &p)) continue;
        if (header && last >= 0) list_cut(s.tznsn[last], s.dataflg[last]);
        long long k = static_cast<long long>(count.entry) - off;
        if (k < 0) continue;
        if (k >= NSLOTS) {
            result = 1;
            // Numbered in file order, no later line can come back into the
            // window.
            if (s.igflag) break;
            continue;
        }
        last = static_cast<int>(k);
        list_parse(line, p, s.tznsn[k], s.tznkep[k], s.dataflg[k]);
    }
    // The last entry is treated as if another header followed it.
    if (last >= 0) list_cut(s.tznsn[last], s.dataflg[last]);
    return result;
}
