#pragma once
#include <cstdint>

struct helpscreen;

// A menu of 1 to 9 items, shown centred on column 40 around row 11.
struct cmenu {
    int16_t num_items;
    int16_t max_len;
    const char* name[10];  // entry 0 unused; items 1..num_items
    int16_t select;
    const char* prompt;
    const helpscreen* help;  // shown with F1 or '?'; a menu without one rings the bell
    bool help_hint;          // tells on row 24 that F1 gives help
};

// The menus of the commands; the main menu is made from its commands' table.
extern cmenu dtmenu;  // bulletin format
extern cmenu stmenu;  // sort field
extern cmenu fmmenu;  // FILE action
extern cmenu ftmenu;  // FILE type

// Shows the menu and returns the item chosen, or 0 for the digit 0. The
// screen is cleared before it returns. F1 and '?' show the menu's help.
int mselect(cmenu* mptr);

// The same with the highlight starting on item `first` (1 when outside the
// menu's items) instead of item 1.
int mselectat(cmenu* mptr, int first);

// What a menu takes beyond its items and its help: q and F10 as the digit 0,
// and a letter no item begins with (`extra`, either case; 0: none), which
// returns MENU_EXTRA. `hint`, when given, is row 24 in place of the F1 hint.
struct menukeys {
    bool leave_keys;
    char extra;
    const char* hint;
};
constexpr int MENU_EXTRA = -1;

// mselectat with those keys.
int mselectkeys(cmenu* mptr, int first, const menukeys& keys);

void mputfield(int pos, cmenu* mptr);
void mputprompt(cmenu* mptr);
void mhltext(cmenu* mptr);
void mnortext(cmenu* mptr);
