// Whole-screen tests of the shell: the main menu under the header, compared
// cell by cell with tests/fixtures/screens/ (see support/screen_file.h).
#include <gtest/gtest.h>

#include "app/commandtable.h"
#include "platform/keys.h"
#include "shell/header.h"
#include "shell/help.h"
#include "shell/menu.h"
#include "store/ifile.h"
#include "support/harness.h"
#include "support/help_check.h"
#include "support/screen_file.h"
#include "support/script_console.h"

namespace {

class MenuScreen : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    // The main loop's screen: low intensity, the header on a cleared screen,
    // the main menu; the digit 0 ends it. The screen as it stood when the
    // menu read that key.
    const ScreenModel& main_menu() {
        con.type("0");
        lowvideo();
        pheader(1);
        EXPECT_EQ(mselect(&mnmenu), 0);
        EXPECT_TRUE(con.keys.empty());
        return con.snaps.back();
    }
    ScriptConsole con;
};

// As at start: the default file names, nothing to save, the highlight on UPDATE.
TEST_F(MenuScreen, MainMenuAtStart) { EXPECT_TRUE(screen_matches(main_menu(), "main-menu", banner_vars())); }

// Unsaved slots brighten line 3 of the header, and only that line.
TEST_F(MenuScreen, MainMenuWithUnsavedSlots) {
    sf.chflag = kf.chflag = 1;
    EXPECT_TRUE(screen_matches(main_menu(), "main-menu-unsaved", banner_vars()));
}

// F1 on the main menu: its help, as it waits for the key that leaves it.
// The working directory stands as {DIR}.
TEST_F(MenuScreen, MainMenuHelp) {
    TempDir dir;
    con.ext(SC_F1).type("x0");
    lowvideo();
    pheader(1);
    EXPECT_EQ(mselect(&mnmenu), 0);
    ASSERT_EQ(con.snaps.size(), 4u);
    std::vector<ScreenVar> vars = banner_vars();
    vars.push_back({20, "{DIR}", dir.path()});
    EXPECT_TRUE(screen_matches(con.snaps[2], "help-main-menu", vars));
    EXPECT_TRUE(same_screen(con.snaps[3], con.snaps[1]));
}

}  // namespace
