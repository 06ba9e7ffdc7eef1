/*
 * Drives the menu selectors mselect and mselectat with scripted keys and checks the drawn screen,
 * the item returned and the bells rung. A finished selection clears the screen, so the layout
 * tests let the script run dry: the selector then throws ScriptExhausted with the menu still
 * drawn. Items are numbered from 1, and 0 means exit.
 */
#include <gtest/gtest.h>

#include "app/commandtable.h"
#include "platform/keys.h"
#include "shell/menu.h"
#include "support/harness.h"
#include "support/script_console.h"

namespace {

class Menu : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    ScriptConsole con;
};

bool screen_blank() {
    for (int r = 1; r <= SCR_ROWS; r++)
        if (!screen_line(r).empty()) return false;
    return true;
}

TEST_F(Menu, MainMenuLayoutAndHighlight) {
    con.ext(SC_DOWN);
    // Inspect the screen before the last key is read: the script ends, the selector throws.
    EXPECT_THROW(mselect(&mnmenu), ScriptExhausted);
    // Labels are centred on 80 columns, rounding down: UPDATE starts at (80 - 6) / 2 = 37, LIST at
    // (80 - 4) / 2 = 38 and CLEAR, with 75 / 2, at 37.
    const struct {
        const char* text;
        int col, row;
    } items[] = {{"UPDATE", 37, 9}, {"RELOAD", 37, 10}, {"LIST", 38, 11}, {"SORT", 38, 12},
                 {"FILE", 38, 13},  {"CLEAR", 37, 14},  {"PICK", 38, 15}};
    for (auto& it : items) {
        EXPECT_EQ(screen_text(it.col, it.row, static_cast<int>(strlen(it.text))), it.text) << it.text;
        // A blank to the left shows that the label starts in this column and is not the tail of a
        // longer text.
        EXPECT_EQ(screen_char_at(it.col - 1, it.row), ' ') << it.text;
    }
    EXPECT_EQ(screen_line(22), "Select Action or 0 to exit");
    EXPECT_EQ(screen_attr_at(1, 22), 15);
    EXPECT_EQ(screen_attr_at(37, 9), 7);     // item 1 lost the highlight
    EXPECT_EQ(screen_attr_at(37, 10), 112);  // item 2 has it
    EXPECT_EQ(mnmenu.select, 2);
}

// Each item of the main menu shows its command, and its first letter chooses it.
TEST_F(Menu, MainMenuItemsByName) {
    const struct {
        int item;
        const char* name;
    } cases[] = {{1, "UPDATE"}, {2, "RELOAD"}, {3, "LIST"}, {4, "SORT"}, {5, "FILE"}, {6, "CLEAR"}, {7, "PICK"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(mnmenu.name[c.item], c.name);
        con.key(c.name[0]);
        EXPECT_EQ(mselect(&mnmenu), c.item) << c.name;
    }
    EXPECT_EQ(mnmenu.num_items, 7);
}

TEST_F(Menu, OtherMenusGeometry) {
    const struct {
        cmenu* m;
        const char* text;
        int col, row;
    } cases[] = {{&dtmenu, "NASA FORMAT", 34, 11},
                 {&dtmenu, "TEXT/AMSAT FORMAT", 31, 12},
                 {&ftmenu, "Keplerian Data File", 30, 11},
                 {&ftmenu, "List file", 35, 13},
                 {&fmmenu, "OPEN", 38, 10},
                 {&fmmenu, "ABANDON", 36, 14},
                 {&stmenu, "NAME", 38, 11},
                 {&stmenu, "ID", 39, 12}};
    for (auto& c : cases) {
        // An empty script, so the selector draws the menu and throws at its first read, with item
        // 1 still highlighted.
        ScriptConsole local;
        EXPECT_THROW(mselect(c.m), ScriptExhausted);
        EXPECT_EQ(screen_text(c.col, c.row, static_cast<int>(strlen(c.text))), c.text);
        EXPECT_EQ(screen_line(22), c.m->prompt);
        EXPECT_EQ(screen_attr_at(c.col, c.row), std::strcmp(c.text, c.m->name[1]) == 0 ? 112 : 7);
    }
}

TEST_F(Menu, KeysChooseItems) {
    // An extended key takes two entries, 0 and then its scan code. Arrows stop at the last item
    // without a bell: End then Down stays on 7. Right and Left move like Down and Up, so Right,
    // Right, Left goes 1, 2, 3, 2. A key that chooses nothing rings once and the menu waits on:
    // '8' and '9' pass the seven items, giving two bells before '0' exits.
    const struct {
        cmenu* m;
        std::vector<int> keys;
        int result;
        int bells;
    } cases[] = {
        {&mnmenu, {'l'}, 3, 0},
        {&mnmenu, {'L'}, 3, 0},
        {&mnmenu, {'8', '9', '0'}, 0, 2},
        {&mnmenu, {'6'}, 6, 0},
        {&mnmenu, {'7'}, 7, 0},
        {&mnmenu, {'p'}, 7, 0},
        {&mnmenu, {0, SC_DOWN, 0, SC_DOWN, 13}, 3, 0},
        {&mnmenu, {0, SC_RIGHT, 0, SC_RIGHT, 0, SC_LEFT, 13}, 2, 0},
        {&mnmenu, {0, SC_UP, 0, SC_HOME, 13}, 1, 0},
        {&mnmenu, {0, SC_END, 0, SC_DOWN, 13}, 7, 0},
        {&mnmenu, {0, SC_END, 0, SC_HOME, 13}, 1, 0},
        {&mnmenu, {0, SC_PGUP, 0, SC_PGDN, 27, 'q', 0xE9, 'c'}, 6, 5},
        {&dtmenu, {'4', 'n'}, 1, 1},
        {&dtmenu, {'3'}, 3, 0},
        {&dtmenu, {'o'}, 3, 0},
        {&dtmenu, {'t'}, 2, 0},
        {&dtmenu, {13}, 1, 0},
        {&ftmenu, {'x', 'z'}, 2, 1},
        {&ftmenu, {'0'}, 0, 0},
        {&fmmenu, {'a'}, 5, 0},
        // A key the terminal sends that the program does not know: one bell each.
        {&mnmenu, {0, SC_UNKNOWN, 0, SC_UNKNOWN, 0, SC_DOWN, 13}, 2, 2},
    };
    for (auto& c : cases) {
        ScriptConsole local;
        for (int k : c.keys) local.key(k);
        EXPECT_EQ(mselect(c.m), c.result) << c.m->prompt << " " << c.keys.size();
        EXPECT_EQ(local.bells, c.bells);
        EXPECT_EQ(c.m->select, c.result);
        EXPECT_TRUE(local.keys.empty());
        EXPECT_TRUE(screen_blank());
    }
}

// A starting item outside the menu falls back to item 1: dtmenu has three items, so both 0 and 4
// highlight the first. Enter then has to return the highlighted item, not the number passed in.
TEST_F(Menu, HighlightCanStartOnAnotherItem) {
    const struct {
        int first;
        int highlighted;
    } cases[] = {{2, 2}, {1, 1}, {0, 1}, {3, 3}, {4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The screen is looked at before Enter is read.
        EXPECT_THROW(mselectat(&dtmenu, c.first), ScriptExhausted);
        EXPECT_EQ(screen_attr_at(34, 11), c.highlighted == 1 ? 112 : 7);
        EXPECT_EQ(screen_attr_at(31, 12), c.highlighted == 2 ? 112 : 7);
        EXPECT_EQ(screen_attr_at(24, 13), c.highlighted == 3 ? 112 : 7);
        con.key(13);
        EXPECT_EQ(mselectat(&dtmenu, c.first), c.highlighted);
    }
    // Arrows move from the given start, so Up from item 2 reaches item 1.
    con.ext(SC_UP).key(13);
    EXPECT_EQ(mselectat(&dtmenu, 2), 1);
}

// The first choice leaves 5 in mnmenu.select; Enter alone must then give 1, so mselect does not
// resume from the stored choice.
TEST_F(Menu, HighlightStartsOnItemOneEachTime) {
    con.type("5");
    EXPECT_EQ(mselect(&mnmenu), 5);
    con.key(13);
    EXPECT_EQ(mselect(&mnmenu), 1);
}

}  // namespace
