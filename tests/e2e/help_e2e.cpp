// F1 and '?' in the real binary: the help screen of the main menu and of a
// range prompt, and the screen as it was after the key that leaves help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/scenario.h"
#include "e2e/tmux.h"
#include "support/harness.h"

namespace {

using e2e::MAIN_PROMPT;

class HelpE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
    TempDir dir;
};

// The main menu with the highlight on item `hl` (1-based), as it stands at start.
bool main_menu_with(e2e::Tmux& t, int hl) {
    return t.row(22) == MAIN_PROMPT && t.row(24) == e2e::MAIN_KEYS_ROW && t.attr_run(37, 8 + hl, 6, 112);
}

TEST_F(HelpE2E, F1AndQuestionMarkOnTheMainMenu) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    t.key("Down");
    ASSERT_TRUE(t.wait_until([&] { return main_menu_with(t, 2); })) << t.dump();
    const std::vector<std::string> menu = t.screen();

    t.key("F1");
    ASSERT_TRUE(t.wait_for_row(1, "Help: main menu")) << t.dump();
    EXPECT_NE(t.row(4).find("UPDATE"), std::string::npos) << t.dump();
    EXPECT_TRUE(t.attr_run(1, 1, 15, 15));
    // The conflict mark in the attribute the grid gives a conflicting slot.
    EXPECT_TRUE(t.attr_run(14, 18, 19, 143)) << t.dump();
    EXPECT_EQ(t.row(20), "Files in " + dir.path());
    EXPECT_EQ(t.row(22), "  name file   stnmfile");
    // Any key returns, and is taken: 'x' would ring in the menu.
    t.type("x");
    ASSERT_TRUE(t.wait_until([&] { return main_menu_with(t, 2); })) << t.dump();
    EXPECT_EQ(t.screen(), menu);

    t.type("?");
    ASSERT_TRUE(t.wait_for_row(1, "Help: main menu")) << t.dump();
    t.key("End");  // an extended key leaves help whole
    ASSERT_TRUE(t.wait_until([&] { return main_menu_with(t, 2); })) << t.dump();
    ASSERT_TRUE(t.wait_keys_read());
    EXPECT_EQ(t.screen(), menu);
    EXPECT_EQ(t.bells(), 0);
    EXPECT_FALSE(t.cursor_visible());
    // Enter takes the item highlighted before help: RELOAD.
    t.key("Enter");
    ASSERT_TRUE(t.wait_for_row(6, "Range to Reload.")) << t.dump();
    t.key("Escape");
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
}

// On a terminal of 24 rows the whole help of a range prompt shows, the last
// file on row 24; the field comes back with its text and its cursor. '?'
// in the field is text.
TEST_F(HelpE2E, RangePromptHelpAt80x24) {
    e2e::Tmux t(dir.path(), 80, 24);
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    t.type("6");  // CLEAR
    ASSERT_TRUE(t.wait_for_row(7, "0-99")) << t.dump();
    t.type("?");
    ASSERT_TRUE(t.wait_for_row(7, "0-99?")) << t.dump();
    t.key("F1");
    ASSERT_TRUE(t.wait_for_row(1, "Help: CLEAR: range of slots")) << t.dump();
    EXPECT_TRUE(t.wait_for_row(24, "  list file   kepdata.dmp")) << t.dump();
    EXPECT_FALSE(t.cursor_visible());
    t.type("5");
    ASSERT_TRUE(t.wait_for_row(6, "Range to Clear.")) << t.dump();
    EXPECT_EQ(t.row(7), "0-99?");
    ASSERT_TRUE(t.wait_until([&] { return t.cursor_visible(); })) << t.dump();
    EXPECT_EQ(t.cursor_col(), 6);
    EXPECT_EQ(t.cursor_row(), 7);
    t.key("Escape");
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    EXPECT_EQ(t.bells(), 0);
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
}

}  // namespace
