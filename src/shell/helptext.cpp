// What the help screens say, one table for each screen. A table's lines
// fit the help screen: a key in HELP_KEY_WIDTH cells, what it does in
// HELP_WHAT_WIDTH, and the title, the about lines and the keys on rows 1
// to 15, the rest being the marks and the files.
#include "shell/help.h"

// The null key at the end is needed: draw passes KEYS_LAST, 15, as the limit for a shared table,
// so without it draw_keys would read past these four entries.
const helpkey help_menu_keys[] = {
    {"arrows, Home, End", "move the highlight"},
    {"Enter", "choose the highlighted item"},
    {"digit, first letter", "choose the item of that number or letter"},
    {"F1, ?", "this help; any key returns to the menu"},
    {nullptr, nullptr},
};

// These seven rows are cut at row 15, so a screen with three about lines has room for three keys
// of its own: they take rows 6 to 8 and these 9 to 15. A fourth would push the F1 line off. '?' is
// not listed because a field takes it as text.
const helpkey help_edit_keys[] = {
    {"typing", "overtypes the character under the cursor"},
    {"Left Right Home End", "move the cursor"},
    {"Backspace, Del", "erase the character left of, or under, the cursor"},
    {"Ctrl-U", "empty the field"},
    {"Enter", "accept the text"},
    {"Esc", "cancel"},
    {"F1", "this help; any key returns to the field"},
    {nullptr, nullptr},
};

namespace {

// The numbers of a range, as every range prompt takes them.
constexpr helpkey RANGE_NUMBERS = {"0-99, 5, 10 20", "one or two slot numbers: the first and the last slot"};

}  // namespace

// Entries left out of keys are null, and the first of them ends the list. The two about lines take
// rows 2 and 3, row 4 stays blank, the items fill 5 to 7 and the menu keys 8 to 11.
const helpscreen help_sort_menu = {
    .title = "sort field",
    .about = {"SORT puts the slots of its range in order of the field chosen here; a",
              "range that ended with r is sorted in reverse order."},
    .keys = {{"NAME", "by satellite name"},
             {"ID", "by catalogue id"},
             {"0", "back to the main menu; nothing is sorted"}},
    .common = help_menu_keys,
};

const helpscreen help_file_menu = {
    .title = "FILE menu",
    .about = {"What to do with the files; the next menu asks which of them."},
    .keys = {{"OPEN", "use other files (a changed pair is saved first)"},
             {"CLOSE/UPDATE", "save the changed name and Kep files now"},
             {"DELETE", "delete the file or the pair, each kept as NAME~"},
             {"VIEW", "the slots of the pair in the element viewer"},
             {"ABANDON", "drop the unsaved changes: the files are read again"},
             {"0", "back to the main menu"}},
    .common = help_menu_keys,
};

// The key column cuts what is longer than 20 cells; "Keplerian Data File" takes 19.
const helpscreen help_filetype_menu = {
    .title = "FILE: which file",
    .about = {"The file that the FILE action works on."},
    .keys = {{"Keplerian Data File", "the bulletin that UPDATE and RELOAD read"},
             {"Zenora files", "the satellite name file and the Kep file, a pair"},
             {"List file", "the text file that LIST f appends its dump to"},
             {"0", "back to the FILE menu"}},
    .common = help_menu_keys,
};

// Sharing RANGE_NUMBERS keeps the range screens worded alike. Its examples follow rangenums: "5"
// sets both numbers to 5, "10 20" sets 10 and 20.
const helpscreen help_update_range = {
    .title = "UPDATE: range of slots",
    .about = {"UPDATE refreshes each slot of the range from the bulletin's sets of the",
              "same satellite (name or catalogue number) that are not older than its own.",
              "Its summary counts the slots whose set is over 14 days old (\"3 stale\")."},
    .keys = {RANGE_NUMBERS},
    .common = help_edit_keys,
};

// The letter has to come after the numbers: rangenums ignores what follows the second number, but
// returns -1 for a text that begins with a letter.
const helpscreen help_reload_range = {
    .title = "RELOAD: range of slots",
    .about = {"RELOAD copies the bulletin's sets into the slots of the range, in order,", "whatever the slots held."},
    .keys = {RANGE_NUMBERS, {"i after the range", "ignore the bulletin's \"#\" numbers (TEXT/AMSAT)"}},
    .common = help_edit_keys,
};

const helpscreen help_pick_range = {
    .title = "PICK: range of slots",
    .about = {"PICK copies the sets you choose from the bulletin into the first slots of",
              "the range, in the order you pick them; its other slots keep theirs."},
    .keys = {RANGE_NUMBERS},
    .common = help_edit_keys,
};

// All eight key entries are used, so no null key ends this list; draw_keys stops at HELP_KEY_LINES
// instead, and a ninth entry would not compile. The keys take rows 6 to 13. Typed characters go to
// the filter, so F1 is listed without '?'.
const helpscreen help_pick_list = {
    .title = "pick list",
    .about = {"The bulletin's sets in its order: whole name (a slot takes 15 characters),",
              "catalogue number, epoch, age in days, the slot that holds the object now and,",
              "for a picked set (bright, marked *), the slot it goes to. More rows show more."},
    .keys = {{"typing", "filter: names holding it, or numbers that begin so"},
             {"Backspace, Ctrl-U", "take a character away, or empty the filter"},
             {"Up, Down", "move the highlight one set"},
             {"PgUp PgDn Home End", "move it a page, or to the first or the last set"},
             {"Enter", "pick the set (for its object's other set), or unpick it"},
             {"F10", "copy the picks, whole, into the range's first slots"},
             {"Esc", "leave without changing anything; asks if picks are made"},
             {"F1", "this help; any key returns to the list"}},
    .common = nullptr,
};

// Three keys of its own after two about lines put the field keys on rows 8 to 14, one short of the
// limit.
const helpscreen help_list_range = {
    .title = "LIST: range of slots",
    .about = {"LIST shows the slots of the range in the element viewer, or dumps them",
              "to the list file (f) or the printer (p)."},
    .keys = {RANGE_NUMBERS,
             {"f after the range", "append the dump to the list file"},
             {"p after the range", "print the dump (lp)"}},
    .common = help_edit_keys,
};

// All three about entries are used, so the loop in draw ends with the array and not at a null
// line.
const helpscreen help_sort_range = {
    .title = "SORT: range of slots",
    .about = {"SORT puts the slots of the range in order of name or catalogue id; the",
              "next menu asks which. Each slot moves whole: its id and elements stay",
              "with its name, so two slots of one name keep each its own set."},
    .keys = {RANGE_NUMBERS, {"r at the end", "sort in reverse order"}},
    .common = help_edit_keys,
};

const helpscreen help_clear_range = {
    .title = "CLEAR: range of slots",
    .about = {"CLEAR resets the slots of the range to placeholders (Sat07 in slot 7)."},
    .keys = {RANGE_NUMBERS},
    .common = help_edit_keys,
};

// A '?' typed here is a wildcard and goes into the text like other characters, so only F1 can open
// this screen from the field.
const helpscreen help_file_name = {
    .title = "file name",
    .about = {"The name of the file to use. A pattern (with * or ?) or a directory",
              "(ending in /) lists its files in the directory chooser, to pick one.",
              "Bulletins: celestrak.org GP data (TLE or OMM), amsat.org keps, space-track.org."},
    .keys = {{"*.*, *.tle, dir/", "list the matching files to pick from"}},
    .common = help_edit_keys,
};

// The marks the text points to are drawn by draw_marks from row 17 on every help screen, so this
// table need not list them.
const helpscreen help_pause = {
    .title = "command done",
    .about = {"The command has ended. The grid shows the 100 slots in their marks (see",
              "below); rows 23 and 24 show its messages and its summary."},
    .keys = {{"any other key", "go on to the next screen"}, {"F1, ?", "this help; the pause goes on"}},
    .common = nullptr,
};

// The arrows and Enter mean something else here than in help_menu_keys, so the table lists them
// itself and common stays null.
const helpscreen help_viewer = {
    .title = "element viewer",
    .about = {"The slots of the range one a screen, with all their elements."},
    .keys = {{"Up, Left", "the slot before"},
             {"Down, Right", "the slot after"},
             {"PgUp, PgDn", "10 slots back or on"},
             {"Home, End", "the first or the last slot of the range"},
             {"Enter, Esc, 0", "leave the viewer"},
             {"F1, ?", "this help; any key returns to the viewer"}},
    .common = nullptr,
};

// The 132 is plain text, tied to no constant, so it has to be changed by hand if the chooser's
// page size changes.
const helpscreen help_chooser = {
    .title = "directory chooser",
    .about = {"The files that match the name typed, in name order, 132 a page; MORE at",
              "the top or the bottom says there is a page before or after."},
    .keys = {{"arrows", "move the highlight"},
             {"Home, End", "the first or the last file of the page"},
             {"PgUp, PgDn", "the page before or after"},
             {"Enter", "pick the highlighted file"},
             {"Esc", "give up; no file is picked"},
             {"F1, ?", "this help; any key returns to the chooser"}},
    .common = nullptr,
};
