#pragma once

#include "platform/keys.h"

// The help screens: each screen that reads keys has one, shown over it with
// F1 (and with '?' where '?' is no text) until any key, which is taken; the
// screen is then as it was. What a help screen says is data, a table for
// each screen; every help screen also tells what the grid's marks mean and
// where the files are.

// One line of a help screen: a key or menu item and what it does.
struct helpkey {
    const char* key;
    const char* what;
};

constexpr int HELP_ABOUT_LINES = 3;
constexpr int HELP_KEY_LINES = 8;
// Cells of a line's key and of what it does: "  KEY  WHAT" fills a row.
constexpr int HELP_KEY_WIDTH = 20;
constexpr int HELP_WHAT_WIDTH = 56;

struct helpscreen {
    const char* title;                    // the screen, as "Help: " names it
    const char* about[HELP_ABOUT_LINES];  // what the screen is for; lines left out are null
    helpkey keys[HELP_KEY_LINES];         // the screen's own keys and items; ended by a null key
    const helpkey* common;                // then the keys its kind shares, ended by a null key; or null
};

// The keys every menu shares, and every text field. The main menu's help is
// made from the table of its commands, with the menu.
extern const helpkey help_menu_keys[];
extern const helpkey help_edit_keys[];

extern const helpscreen help_format_menu;    // UPDATE and RELOAD: the bulletin's format
extern const helpscreen help_sort_menu;      // SORT: the field
extern const helpscreen help_file_menu;      // FILE: the action
extern const helpscreen help_filetype_menu;  // FILE: which file
extern const helpscreen help_update_range;
extern const helpscreen help_reload_range;
extern const helpscreen help_list_range;
extern const helpscreen help_pick_range;
extern const helpscreen help_pick_list;
extern const helpscreen help_sort_range;
extern const helpscreen help_clear_range;
extern const helpscreen help_file_name;
extern const helpscreen help_pause;
extern const helpscreen help_viewer;
extern const helpscreen help_chooser;

// Whether a key asks for help on a screen where '?' is no text: F1 or '?'.
// A text field asks for F1 alone.
bool is_help_key(Key k);

// Shows `h` on rows 1 to 24 in place of the screen, waits for one key and
// takes it, then puts the screen back as it was: cells, cursor, attribute
// and cursor shape.
void showhelp(const helpscreen& h);

// The row where the main menu tells that F1 gives help, and the telling.
constexpr int HELP_HINT_ROW = 24;
void helphint();
