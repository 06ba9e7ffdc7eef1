#include "commands/nasafault.h"

#include "platform/attrs.h"
#include "platform/console.h"
#include "readers/rd_nasa.h"
#include "shell/grid.h"
#include "shell/msgline.h"

void nasafault(int err, int line) {
    textattr(ATTR_NORMAL);
    msgline(GRID_MSG_ROW, "Bulletin line %d: %s", line, nasafault_what(err));
}
