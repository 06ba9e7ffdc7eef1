// Whole-screen test of the range prompt: the header, the prompt line and the
// edited range text, compared cell by cell with tests/fixtures/screens/ (see
// support/screen_file.h).
#include <gtest/gtest.h>

#include <cstdio>

#include "shell/getrange.h"
#include "shell/help.h"
#include "support/harness.h"
#include "support/screen_file.h"
#include "support/script_console.h"

namespace {

class RangeScreen : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        setcursortype(CURSOR_HIDDEN);
    }
    ScriptConsole con;
};

// LIST's prompt: the default 0-99 erased and "10-20 fp" typed in its place,
// as the prompt reads the Enter that accepts it. The header on rows 1 to 4,
// the prompt with LIST's options on row 6, the text from column 1 of row 7,
// everything in the normal attribute.
TEST_F(RangeScreen, ListPromptWithOptionLetters) {
    char text[81];
    std::snprintf(text, sizeof text, "%s", "0-99");
    con.type("\b\b\b\b").type("10-20 fp").type("\r");
    int rmin = -1, rmax = -1;
    EXPECT_EQ(getrange("List", "Enter f for file dump, p for printer", text, RANGE_LEN, &rmin, &rmax, help_list_range),
              0);
    EXPECT_TRUE(con.keys.empty());
    EXPECT_EQ(con.bells, 0);
    EXPECT_EQ(rmin, 10);
    EXPECT_EQ(rmax, 20);
    ASSERT_FALSE(con.snaps.empty());
    EXPECT_TRUE(screen_matches(con.snaps.back(), "range-prompt", banner_vars()));
}

}  // namespace
