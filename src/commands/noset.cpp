/*
 * Reports an empty bulletin and runs the closing pause itself, so callers skip pdone.
 */
#include "commands/noset.h"

#include "platform/attrs.h"
#include "platform/console.h"
#include "shell/grid.h"
#include "shell/msgline.h"
#include "shell/pdone.h"
#include "store/ifile.h"

void noset() {
    textattr(ATTR_NORMAL);
    msgname(GRID_MSG_ROW, "No element set in ", df.name, "");
    pdone();
}
