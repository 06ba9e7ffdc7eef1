/*
 * Fills a cleared screen with a fixed text, one array entry to a row, and holds it until a key
 * comes.
 */
#include "commands/pickhelp.h"

#include "platform/attrs.h"
#include "platform/console.h"
#include "platform/keys.h"

namespace {

// The 19 entries take rows 1 to 19 and the prompt stands on row 22, so two more lines fit before
// the text meets it. An empty string keeps its row blank.
const char* const HELP[] = {
    "PICK: choose the sets for a range of slots",
    "",
    "The list shows every set of the bulletin, in its order: name, catalogue",
    "number, epoch date, age in days, the slot that holds the same object now,",
    "and for a picked set the slot it goes to. Picked sets are bright and marked *.",
    "",
    "  Typing       adds to the filter: the list then shows the sets whose name",
    "               contains it (case ignored) or whose catalogue number begins",
    "               with it",
    "  Backspace    takes the filter's last character away",
    "  Ctrl-U       empties the filter",
    "  Up, Down     move the highlight one set",
    "  PgUp, PgDn   move it one page",
    "  Home, End    move it to the first or the last set",
    "  Enter        picks the highlighted set, or unpicks it",
    "  F10          copies the picks, whole, into the first slots of the range",
    "               in the order picked; the range's other slots keep theirs",
    "  Esc          leaves the list without changing anything",
    "  F1           this help",
};

}  // namespace

void pickhelp() {
    clrscr();
    setcursortype(CURSOR_HIDDEN);
    textattr(ATTR_NORMAL);
    int row = 1;
    for (const char* line : HELP) {
        gotoxy(1, row++);
        cputs_cut(line);
    }
    gotoxy(1, 22);
    highvideo();
    cputs("Any key to go back to the list");
    // Back to normal before the wait, so that the prompt's bright video does not carry over to
    // what is drawn next.
    textattr(ATTR_NORMAL);
    waitkey();
}
