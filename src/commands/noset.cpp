/*
 * Both messages end in pdone's pause, so a caller returns without one of its own.
 */
#include "commands/noset.h"

#include <cstdio>
#include <cstring>

#include "platform/attrs.h"
#include "platform/console.h"
#include "shell/grid.h"
#include "shell/msgline.h"
#include "shell/pdone.h"
#include "store/ifile.h"

void unreadable(int err) {
    textattr(ATTR_NORMAL);
    char after[96];
    // Cut to 95 characters if strerror's text is long.
    std::snprintf(after, sizeof after, ": %s: nothing changed", std::strerror(err));
    msgname(GRID_MSG_ROW, "Cannot read ", df.name, after);
    pdone();
}

void noset() {
    textattr(ATTR_NORMAL);
    msgname(GRID_MSG_ROW, "No element set in ", df.name, "");
    pdone();
}
