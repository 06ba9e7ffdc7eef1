#include "readers/formatops.h"

int read_set_by_window(FILE* chan, long long offset, scratch& s, int (*read_window)(FILE*, scratch&, int)) {
    if (std::fseek(chan, static_cast<long>(offset), SEEK_SET) != 0) return SETS_UNSEEKABLE;
    if (read_window(chan, s, 0) < 0 || s.dataflg[0] == 0) return SETS_CHANGED;
    return SETS_OK;
}
