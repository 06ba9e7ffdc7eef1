// Whole-screen tests of FILE: its action menu and its file-type menu under
// the header, compared cell by cell with tests/fixtures/screens/ (see
// support/screen_file.h).
#include <gtest/gtest.h>

#include "commands/dofile.h"
#include "commands/session.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "support/harness.h"
#include "support/screen_file.h"
#include "support/script_console.h"

namespace {

class FileScreen : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        setcursortype(CURSOR_HIDDEN);
    }
    TempDir dir;
    ScriptConsole con;
};

// The action menu with its highlight moved down twice, to DELETE, as it reads
// the 0 that leaves FILE. The five items on rows 10 to 14, each centred on
// column 40; the prompt on row 22 in bright; no "F1 Help" row, which only the
// main menu has.
TEST_F(FileScreen, ActionMenu) {
    con.ext(SC_DOWN).ext(SC_DOWN).type("0");
    session s;
    dofile(s);
    EXPECT_TRUE(con.keys.empty());
    EXPECT_EQ(con.bells, 0);
    ASSERT_FALSE(con.snaps.empty());
    EXPECT_TRUE(screen_matches(con.snaps.back(), "file-menu", banner_vars()));
}

// OPEN, then the file-type menu with its highlight moved down to "Zenora
// files", as it reads the 0 that goes back to the actions: the three items on
// rows 11 to 13, the prompt on row 22 in bright. The second 0 leaves FILE.
TEST_F(FileScreen, FileTypeMenu) {
    ScreenModel type_menu;
    int zeros = 0;
    con.before_read = [&](int key) {
        if (key == '0' && zeros++ == 0) type_menu = screen();
    };
    con.type("1").ext(SC_DOWN).type("00");
    session s;
    dofile(s);
    EXPECT_TRUE(con.keys.empty());
    EXPECT_EQ(con.bells, 0);
    ASSERT_EQ(zeros, 2);
    EXPECT_TRUE(screen_matches(type_menu, "file-type-menu", banner_vars()));
    // The 0 went back to the actions, which the second 0 left.
    ASSERT_FALSE(con.snaps.empty());
    EXPECT_EQ(snap_line(con.snaps.back(), 22), "Select Action or 0 to exit");
}

}  // namespace
