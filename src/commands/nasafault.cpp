/*
 * Tries the whole-bulletin refusal first, then the format's own wording, and falls back to the
 * line number with a general reason.
 */
#include "commands/nasafault.h"

#include "engine/bulletincheck.h"
#include "platform/attrs.h"
#include "platform/console.h"
#include "readers/formats.h"
#include "readers/rd_nasa.h"
#include "shell/grid.h"
#include "shell/header.h"
#include "shell/msgline.h"
#include "store/ifile.h"

void nasafault(int err, const scratch& s) {
    textattr(ATTR_NORMAL);
    char name[sizeof df.name];
    shown_fname(name, df.name);
    char text[sizeof name + 160];
    if (bulletin_refused(err)) {
        bulletin_refusal(text, sizeof text, err, name);
    } else if (!format_fault(err, s, name, text, sizeof text)) {
        msgline(GRID_MSG_ROW, "Bulletin line %d: %s", s.errline, nasafault_what(err));
        return;
    }
    // Printed through "%s", so a percent sign within the text is not taken as a conversion.
    msgline(GRID_MSG_ROW, "%s", text);
}
