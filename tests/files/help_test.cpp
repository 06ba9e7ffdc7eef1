// F1 (and '?' where it is no text) on the screens of files/: the directory
// chooser and the file-name prompt show their help, and come back as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "chooser_support.h"
#include "files/fselect.h"
#include "files/getfname.h"
#include "listing_support.h"
#include "platform/keys.h"
#include "shell/help.h"
#include "support/help_check.h"

namespace {

class FilesHelp : public ListingTest {};

// The chooser's help is on rows 1 to 24 (the chooser itself shows 2 to 25);
// after the key that leaves it the page is as it was, the cursor entry on
// the file moved to, which Enter then picks.
TEST_F(FilesHelp, ChooserShowsItsHelp) {
    make_chain({"A.TXT", "B.TXT", "C.TXT"});
    for (bool f1 : {true, false}) {
        SCOPED_TRACE(f1 ? "F1" : "?");
        ScriptConsole con;
        con.ext(SC_RIGHT);
        f1 ? con.ext(SC_F1) : con.key('?');
        con.type("x").key(K_ENTER);
        EXPECT_EQ(fselect(&flist), 1);
        EXPECT_EQ(con.bells, 0);
        EXPECT_TRUE(con.keys.empty());
        const size_t at = f1 ? 4 : 3;  // the read of the key that leaves help
        ASSERT_EQ(con.snaps.size(), at + 2);
        EXPECT_EQ(con.snaps[at - 1].short_top, 2);
        EXPECT_TRUE(shows_help(con.snaps[at], help_chooser)) << snap_line(con.snaps[at], 1);
        EXPECT_EQ(con.snaps[at].short_top, 1);
        EXPECT_TRUE(same_screen(con.snaps[at + 1], con.snaps[at - 1]));
        EXPECT_EQ(bright_cells(con.snaps[at + 1]), std::vector<int>{1});
    }
}

// F1 in the file-name field shows the prompt's help; '?' there is text (a
// wildcard), so only F1 asks.
TEST_F(FilesHelp, FileNamePromptShowsItsHelp) {
    char text[81] = "bulletin.txt";
    char typed[65] = "";
    ScriptConsole con;
    con.key(K_BS).ext(SC_F1).type("x").type("t").key(K_ENTER);
    EXPECT_EQ(getfname("Keplerian Data", typed, text, 65), 0);
    EXPECT_STREQ(text, "bulletin.txt") << "the key that leaves help is not typed";
    EXPECT_EQ(con.bells, 0);
    ASSERT_EQ(con.snaps.size(), 6u);
    EXPECT_TRUE(shows_help(con.snaps[3], help_file_name)) << snap_line(con.snaps[3], 1);
    EXPECT_TRUE(same_screen(con.snaps[4], con.snaps[2]));
    EXPECT_EQ(snap_line(con.snaps[4], 7), "bulletin.tx");
    EXPECT_EQ(con.snaps[4].cursor, CURSOR_NORMAL);
}

}  // namespace
