// The one table of the main menu's commands: the menu, its help and the
// dispatch are all made from it, so a command is added here alone.
#include "app/commandtable.h"

#include <iterator>
#include <string_view>

#include "commands/commands.h"
#include "commands/dofile.h"
#include "commands/doundo.h"
#include "store/ifile.h"

namespace {

// The order matters: a command's place gives its digit, so UPDATE is item 1 and PICK item 7. The
// wrapper for FILE keeps the notice dofile returns in s.told, which the main loop shows before the
// next menu.
constexpr command COMMANDS[] = {
    {"UPDATE", "refresh slots from newer sets of the same satellites", [](session& s) { doupdate(s); }, &df},
    {"RELOAD", "fill a range of slots with a bulletin's sets, in order", [](session& s) { doreload(s); }, &df},
    {"LIST", "view slots, or dump them to the list file or printer", dolist, &lf},
    {"SORT", "put a range of slots in order of name or catalogue id", dosort, nullptr},
    {"FILE", "open, save, delete, view or abandon the files", [](session& s) { s.told = dofile(s); }, nullptr},
    {"CLEAR", "reset a range of slots to placeholders", doclear, nullptr},
    {"PICK", "choose sets from a bulletin for a range of slots", [](session& s) { dopick(s); }, &df},
};
constexpr int NCOMMANDS = static_cast<int>(std::size(COMMANDS));

static_assert(NCOMMANDS <= 9, "the digits 1 to 9 choose the main menu's items");
// Strictly less, because main_help fills one row past the commands: seven commands take keys[0] to
// keys[6], and the row for leaving takes keys[7].
static_assert(NCOMMANDS < HELP_KEY_LINES, "the main menu's help has a row for each command and one for 0");

// The first letter chooses an item, so no two may share one.
constexpr bool letters_differ() {
    for (int i = 0; i < NCOMMANDS; i++) {
        for (int j = i + 1; j < NCOMMANDS; j++) {
            if (COMMANDS[i].label[0] == COMMANDS[j].label[0]) return false;
        }
    }
    return true;
}
static_assert(letters_differ(), "two commands of the main menu begin with the same letter");

// Q is ruled out too, since q leaves the menu. Characters are compared exactly, so the check
// relies on labels that begin with a capital.
constexpr bool undo_key_free() {
    for (int i = 0; i < NCOMMANDS; i++) {
        if (COMMANDS[i].label[0] == UNDO_KEY) return false;
    }
    return UNDO_KEY != 'Q';
}
static_assert(undo_key_free(), "the undo key is the first letter of a command of the main menu");

constexpr helpscreen main_help() {
    helpscreen h = {
        .title = "main menu",
        .about = {"Z undoes the last change. Bulletins: celestrak.org, amsat.org, space-track.org"},
        .keys = {},
        .common = help_menu_keys,
    };
    for (int i = 0; i < NCOMMANDS; i++) h.keys[i] = {COMMANDS[i].label, COMMANDS[i].what};
    h.keys[NCOMMANDS] = {"0, q, F10", "save the changed files and leave Orbmend"};
    return h;
}

}  // namespace

constinit const helpscreen help_main_menu = main_help();

namespace {

constexpr cmenu main_menu() {
    cmenu m = {
        .num_items = NCOMMANDS,
        .max_len = 0,
        .name = {"", "", "", "", "", "", "", "", "", ""},
        .select = 0,
        .prompt = "Select Action or 0 to exit",
        .help = &help_main_menu,
        .help_hint = true,
    };
    for (int i = 0; i < NCOMMANDS; i++) {
        // Items count from 1 and name[0] stays empty, so the ten names have room for nine
        // commands, the limit asserted above.
        m.name[i + 1] = COMMANDS[i].label;
        const auto len = static_cast<int16_t>(std::string_view(COMMANDS[i].label).size());
        // Ends as the length of the longest label, here 6 from UPDATE and RELOAD.
        if (len > m.max_len) m.max_len = len;
    }
    return m;
}

}  // namespace

constinit cmenu mnmenu = main_menu();
constinit const menukeys main_menu_keys = {true, UNDO_KEY, "F1 Help   Z Undo   A digit or the first letter chooses"};

std::span<const command> main_commands() { return COMMANDS; }

// Items are one-based: 1 runs COMMANDS[0]. The caller must already have dealt with 0 and
// MENU_EXTRA, which name no command. The two undo calls bracket the run and share `before`, so
// nothing that changes slots belongs outside them.
void runcommand(int item, session& s) {
    const command& c = COMMANDS[item - 1];
    undo_step before;
    undo_before(s, before);
    c.run(s);
    // Null for SORT, FILE and CLEAR, which leave no stream for this step.
    if (c.closes) close_chan(*c.closes);
    undo_after(s, before, c.label);
}
