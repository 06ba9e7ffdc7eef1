/*
 * Runs cursor_to over one table of cases: a key layout, the number of items, the index now
 * highlighted, a key, and the index that must come back. A result of -1 says the key does not move
 * the cursor in that layout, while a move that has nowhere to go gives back the index it started
 * from. The cases share no state, so their order is free.
 */
#include "shell/cursor.h"

#include <gtest/gtest.h>

namespace {

// The three ways the screens use the cursor keys: a menu (one item a row, no
// pages), the chooser's page (rows of six names, its own page keys) and a
// list (pages of 18, Left and Right no cursor keys).
constexpr cursorkeys MENU = {1, 0, true};
// With 10 names, row one holds 0 to 5 and row two 6 to 9: Down from 3 gives 3 + 6 = 9, but from 4
// it would give 10, so the index stays 4.
constexpr cursorkeys GRID = {6, 0, true};
// Pages clamp at both ends: 140 + 18 = 158 becomes 149 of 150 items, and 17 - 18 = -1 becomes 0,
// as a bare -1 would mean "no cursor key".
constexpr cursorkeys LIST = {1, 18, false};

TEST(Cursor, WhereEachKeyGoes) {
    const struct {
        const char* what;
        cursorkeys how;
        // Indexes count from 0. With n = 0 the last index would be -1, so an empty list must
        // answer 0.
        int n, at;
        Key key;
        int to;
    } cases[] = {
        {"Up", MENU, 7, 3, {KeyKind::Up}, 2},
        {"Up on the first stays", MENU, 7, 0, {KeyKind::Up}, 0},
        {"Down", MENU, 7, 3, {KeyKind::Down}, 4},
        {"Down on the last stays", MENU, 7, 6, {KeyKind::Down}, 6},
        {"Left goes back one", MENU, 7, 3, {KeyKind::Left}, 2},
        {"Left on the first stays", MENU, 7, 0, {KeyKind::Left}, 0},
        {"Right goes on one", MENU, 7, 3, {KeyKind::Right}, 4},
        {"Right on the last stays", MENU, 7, 6, {KeyKind::Right}, 6},
        {"Home", MENU, 7, 4, {KeyKind::Home}, 0},
        {"End", MENU, 7, 1, {KeyKind::End}, 6},
        {"PgUp without pages", MENU, 7, 4, {KeyKind::PgUp}, -1},
        {"PgDn without pages", MENU, 7, 4, {KeyKind::PgDn}, -1},
        {"Up a row", GRID, 10, 9, {KeyKind::Up}, 3},
        {"Up on the first row stays", GRID, 10, 5, {KeyKind::Up}, 5},
        {"Down a row", GRID, 10, 3, {KeyKind::Down}, 9},
        {"Down to no name stays", GRID, 10, 4, {KeyKind::Down}, 4},
        {"Right from a row's end to the next row", GRID, 10, 5, {KeyKind::Right}, 6},
        {"Left from a row's start to the row above", GRID, 10, 6, {KeyKind::Left}, 5},
        {"End of a grid", GRID, 10, 2, {KeyKind::End}, 9},
        {"PgDn a page", LIST, 150, 0, {KeyKind::PgDn}, 18},
        {"PgDn stops at the last", LIST, 150, 140, {KeyKind::PgDn}, 149},
        {"PgUp a page", LIST, 150, 40, {KeyKind::PgUp}, 22},
        {"PgUp stops at the first", LIST, 150, 17, {KeyKind::PgUp}, 0},
        {"Left is no cursor key in a list", LIST, 150, 3, {KeyKind::Left}, -1},
        {"Right is no cursor key in a list", LIST, 150, 3, {KeyKind::Right}, -1},
        {"an empty list: End", LIST, 0, 0, {KeyKind::End}, 0},
        {"an empty list: PgDn", LIST, 0, 0, {KeyKind::PgDn}, 0},
        {"an empty list: Down", LIST, 0, 0, {KeyKind::Down}, 0},
        {"Enter", MENU, 7, 3, {KeyKind::Enter}, -1},
        {"a character", MENU, 7, 3, {KeyKind::Char, 'k'}, -1},
        {"Ins", LIST, 150, 3, {KeyKind::Ins}, -1},
        {"Del", GRID, 10, 3, {KeyKind::Del}, -1},
        {"F1", MENU, 7, 3, {KeyKind::F1}, -1},
        {"an unknown key", GRID, 10, 3, {KeyKind::Other}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cursor_to(c.how, c.n, c.at, c.key), c.to) << c.what;
    }
}

}  // namespace
