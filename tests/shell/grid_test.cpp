/*
 * Draws slot names into the screen model and reads the cells back, text and attribute, then tests
 * the pause that ends a command. The grid tests go through putslot for one cell and gridzn for the
 * whole grid, with slot tables that the fixture refills before each test. The pause tests feed
 * scripted keys to pdone and count what was read or dropped, so that no stray key reaches the next
 * screen.
 */
#include <gtest/gtest.h>

#include "app/commandtable.h"
#include "platform/keys.h"
#include "readers/scratch.h"
#include "shell/grid.h"
#include "shell/menu.h"
#include "shell/pdone.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/harness.h"
#include "support/script_console.h"
#include "support/slotdata.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

class Grid : public ::testing::Test {
protected:
    // The reset comes first, so that the names filled in afterwards stand; rs is a global of this
    // file and would otherwise carry one test's data into the next.
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        fill_distinct(znsn, znkep, "NAME");
    }
    ScriptConsole con;
};

// A cell is 16 columns wide; the 17th byte holds the terminator.
std::string padded(const char* name) {
    char cell[17];
    std::snprintf(cell, sizeof cell, "%-16s", name);
    return cell;
}

TEST_F(Grid, SlotCells) {
    // Five cells of 16 columns make a row: slot 37 is 7 * 5 + 2, so row 8 and column 2 * 16 + 1 =
    // 33.
    const struct { int slot, col, row; } cases[] = {{0, 1, 1}, {4, 65, 1}, {5, 1, 2}, {37, 33, 8}, {99, 65, 20}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // Without a fresh screen the letters of the case before would be counted below, where just
        // the two of "AB" may show.
        clrscr();
        textcolor(15);
        std::snprintf(znsn[c.slot].name, sizeof znsn[c.slot].name, "%s", "AB");
        putslot(znsn, c.slot);
        EXPECT_EQ(screen_text(c.col, c.row, 16), padded("AB"));
        EXPECT_EQ(screen_attr_at(c.col, c.row), 15);
        EXPECT_EQ(screen_attr_at(c.col + 15, c.row), 15);  // the padding is in the colour too
        // Nothing outside the cell was written.
        int written = 0;
        for (int r = 1; r <= SCR_ROWS; r++)
            for (int col = 1; col <= SCR_COLS; col++) written += screen_char_at(col, r) != ' ';
        EXPECT_EQ(written, 2);
    }
}

TEST_F(Grid, WholeGridInSlotOrder) {
    // A bright attribute is set beforehand to show that gridzn with 0 draws in 7 whatever was
    // current.
    textattr(15);
    gridzn(znsn, 0);
    for (int i = 0; i < NSLOTS; i++) {
        int col = slot_col(i), row = slot_row(i);
        EXPECT_EQ(screen_text(col, row, 16), padded(znsn[i].name)) << i;
        EXPECT_EQ(screen_attr_at(col, row), 7) << i;
    }
    for (int r = 21; r <= SCR_ROWS; r++) EXPECT_EQ(screen_line(r), "");
}

TEST_F(Grid, MarkedGridUsesEachSlotsMark) {
    const uint16_t marks[] = {7, 15, 143};
    // Since 7 % 3 is 1, the marks cycle 7, 15, 143 along the slots, and neighbours differ both
    // across and down (slot 0 has 7, slot 5 has 143). A mark drawn one cell off is noticed.
    for (int i = 0; i < NSLOTS; i++) update[i] = marks[(i * 7) % 3];
    gridzn(rs.tznsn, 1);  // the scratch names: all empty
    for (int i = 0; i < NSLOTS; i++) {
        int col = slot_col(i), row = slot_row(i);
        EXPECT_EQ(screen_text(col, row, 16), std::string(16, ' ')) << i;
        EXPECT_EQ(screen_attr_at(col, row), update[i]) << i;
        EXPECT_EQ(screen_attr_at(col + 15, row), update[i]) << i;
    }
    gridzn(znsn, 1);
    EXPECT_EQ(screen_text(17, 1, 16), padded("NAME01"));
    EXPECT_EQ(screen_attr_at(17, 1), update[1]);
}

TEST_F(Grid, NameFillingItsFieldStaysInItsCell) {
    std::memcpy(znsn[0].name, "ABCDEFGHIJKLMNOP", 16);  // no terminator
    std::snprintf(znsn[0].sid, sizeof znsn[0].sid, "%s", "SIDTEXT");
    // Nine characters and their terminator. Each control byte must show as one '?', and the 7 must
    // not ring the bell.
    std::memcpy(znsn[1].name, "\x1b[2J\x07x\r\ny", 10);
    gridzn(znsn, 0);
    EXPECT_EQ(screen_text(1, 1, 16), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(screen_text(17, 1, 16), padded("?[2J?x??y"));
    EXPECT_EQ(screen_text(33, 1, 16), padded("NAME02"));
    EXPECT_EQ(con.bells, 0);
}

TEST_F(Grid, DoneLineCoversTheStatusWord) {
    gotoxy(1, 22);
    highvideo();
    cputs("Clearing...");
    con.type("x");
    pdone();
    EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
    for (int c = 1; c <= 29; c++) EXPECT_EQ(screen_attr_at(c, 22), 15) << c;
    EXPECT_EQ(screen().attr, 7);
    EXPECT_EQ(con.reads, 1);
}

TEST_F(Grid, PauseWaitsForAKey) {
    // With no key scripted, the attempt to read one throws, which proves that pdone does wait.
    EXPECT_THROW(pdone(), ScriptExhausted);
    EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
}

TEST_F(Grid, PauseDrainsKeysTypedAhead) {
    const struct {
        const char* what;
        std::vector<int> keys;
    } cases[] = {
        {"one key", {'x'}},
        {"extended key: both bytes", {0, SC_UP}},
        {"typed ahead", {'q', '3', 13, 0, SC_DOWN, '1'}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptConsole local;
        for (int k : c.keys) local.key(k);
        pdone();
        // Reads count bytes, so an extended key adds two and the typed-ahead case six.
        EXPECT_EQ(local.reads, static_cast<int>(c.keys.size()));
        // The next screen sees only what is typed after the pause.
        local.type("6");
        // A leftover '3' would choose item 3 here; 6 shows that the queue was empty.
        EXPECT_EQ(mselect(&mnmenu), 6);
    }
}

TEST_F(Grid, PauseDropsKeysTypedWhileTheCommandWorked) {
    // Keys typed before the pause came up would end it before its screen is seen.
    con.busy_keys = {'x', 0, SC_DOWN};
    con.type("k");
    pdone();
    // The extended key counts as two here as well: 'x', 0 and SC_DOWN make three.
    EXPECT_EQ(con.dropped, 3);
    EXPECT_EQ(con.reads, 1);
    EXPECT_TRUE(con.keys.empty());
    EXPECT_EQ(snap_line(con.presented.back(), 22), "Done...   Any key to continue");
}

}  // namespace
