#include "commands/nasafault.h"

#include "engine/bulletincheck.h"
#include "platform/attrs.h"
#include "platform/console.h"
#include "readers/rd_nasa.h"
#include "shell/grid.h"
#include "shell/header.h"
#include "shell/msgline.h"
#include "store/ifile.h"

void nasafault(int err, int line) {
    textattr(ATTR_NORMAL);
    if (bulletin_refused(err)) {
        char name[sizeof df.name];
        shown_fname(name, df.name);
        char text[sizeof name + 80];
        bulletin_refusal(text, sizeof text, err, name);
        msgline(GRID_MSG_ROW, "%s", text);
        return;
    }
    msgline(GRID_MSG_ROW, "Bulletin line %d: %s", line, nasafault_what(err));
}
