#pragma once
#include <span>

#include "shell/help.h"
#include "shell/menu.h"

struct ifile;
struct session;

// A command of the main menu: its item, chosen by the digit of its place or
// by its first letter; what the main menu's help says of it; the function
// that runs it; and the descriptor whose stream the main loop closes after
// it, or none.
struct command {
    const char* label;
    const char* what;
    void (*run)(session& s);
    ifile* closes;
};

// The commands in the order the main menu shows them: item i is the
// command at i - 1.
std::span<const command> main_commands();

// The main menu and its help, made from the commands, and the keys it takes
// beyond its items (undo, q and F10 to leave) with its row 24.
extern cmenu mnmenu;
extern const menukeys main_menu_keys;
extern const helpscreen help_main_menu;

// Runs the command of main-menu item `item` (1 to the number of commands)
// and closes its descriptor's stream after it.
void runcommand(int item, session& s);
