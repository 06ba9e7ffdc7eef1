/*
 * Brackets a command with a snapshot and a comparison, so only a real change leaves a step for
 * doundo to pop.
 */
#include "commands/doundo.h"

#include <cstdio>

#include "store/undo.h"

void undo_before(session& s, undo_step& before) {
    undo_take(before);
    // Cleared, or a silent command's step would carry the previous command's text.
    s.did[0] = '\0';
}

void undo_after(session& s, undo_step& before, const char* label) {
    if (!undo_changed(before)) return;
    std::snprintf(before.what, sizeof before.what, "%s", s.did[0] ? s.did : label);
    s.undo.push(before);
}

void doundo(session& s) {
    undo_step step;
    if (!s.undo.pop(step)) {
        s.told = notice_text("Nothing left to undo");
        return;
    }
    undo_put_back(step);
    char text[sizeof step.what + 8];
    std::snprintf(text, sizeof text, "Undid %s", step.what);
    s.told = notice_names("%s", {text});
}
