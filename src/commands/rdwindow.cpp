/*
 * Picks the reader for a bulletin format and words the NASA reader's errors; the readers fill the
 * shared scratch tables.
 */
#include "commands/rdwindow.h"

#include "platform/attrs.h"
#include "platform/console.h"
#include "readers/bformat.h"
#include "readers/rd_list.h"
#include "readers/rd_nasa.h"
#include "shell/msgline.h"
#include "store/grid.h"
#include "store/ifile.h"
#include "store/tables.h"

int rdwindow(int type, int off) {
    // Every type other than FORMAT_NASA goes to the list reader.
    if (type == FORMAT_NASA) return rd_nasa(df.chan, tznsn, tznkep, off);
    return rd_list(df.chan, tznsn, tznkep, off);
}

const char* nasafault_what(int err) {
    if (err == NASA_NO_LINE1) return "line 1 of a set expected";
    if (err == NASA_NO_LINE2) return "line 2 of a set expected";
    // Any other value ends here too, so a new error code needs its own test above.
    return "catalogue numbers of line 1 and line 2 differ";
}

void nasafault(int err) {
    textattr(ATTR_NORMAL);
    msgline(GRID_MSG_ROW, "Bulletin line %d: %s", nasa_errline, nasafault_what(err));
}
