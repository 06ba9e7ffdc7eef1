/*
 * Reads one listed set again through a format's window reader, and hands listed sets to the sink's
 * callbacks.
 */
#include "readers/formatops.h"

#include "readers/chanfault.h"

int read_set_by_window(FILE* chan, long long offset, scratch& s, int (*read_window)(FILE*, scratch&, int)) {
    if (!chan_seek(chan, offset, &s.readerr)) return SETS_READERR;
    const int r = read_window(chan, s, 0);
    // Tested before entry 0, because a failed read also leaves it empty and would pass for
    // SETS_CHANGED.
    if (chan_failed(chan, &s.readerr)) return SETS_READERR;
    if (r < 0 || s.dataflg[0] == 0) return SETS_CHANGED;
    return SETS_OK;
}

bool sink_take(const setsink& sink, const scratch& s, int k, long long offset, const char* name) {
    if (name && sink.take_named) return sink.take_named(sink.ctx, s, k, offset, name);
    return sink.take(sink.ctx, s, k, offset);
}
