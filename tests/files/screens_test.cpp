// Whole-screen test of the directory chooser: a middle page, with both
// "MORE" marks, compared cell by cell with tests/fixtures/screens/ (see
// support/screen_file.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chooser_support.h"
#include "files/fselect.h"
#include "listing_support.h"
#include "platform/keys.h"
#include "support/screen_file.h"

namespace {

class ChooserScreen : public ListingTest {
protected:
    ScriptConsole con;
};

// 300 names, three pages (132, 132 and 36), in name order as the sort
// leaves them. Their lengths vary from 1 to 12 characters, so each cell
// shows where a name ends; one name of 20 characters is drawn cut to its
// cell of 12.
std::vector<std::string> names() {
    std::vector<std::string> v;
    const char* ext[] = {".TXT", ".TLE", ".DAT", "", ".C", ".DMP"};
    for (int i = 0; i < 300; i++) {
        char name[32];
        if (i == 150) {
            std::snprintf(name, sizeof name, "%s", "N150-LONGER-NAME.TXT");
        } else if (i % 7 == 3) {
            std::snprintf(name, sizeof name, "N%03d", i);
        } else if (i % 11 == 5) {
            std::snprintf(name, sizeof name, "N%03dABCD%s", i, ext[i % 6][0] ? ext[i % 6] : ".X");
        } else {
            std::snprintf(name, sizeof name, "N%03d%s", i, ext[i % 6]);
        }
        v.push_back(name);
    }
    return v;
}

// PgDn to the second page, Right twice, Down once: the cursor on the
// ninth name of the page (global index 140). Esc gives up.
// Names at columns 2, 15, 28, 41, 54, 67 of rows 3 to 24, low intensity, the
// cursor entry high; "MORE" in high intensity at column 73 of rows 2 and 25.
// The blank cells are bright: the page was cleared (fdisp) while the
// attribute was still the cursor entry's.
TEST_F(ChooserScreen, MiddlePageShowsBothMoreMarks) {
    make_chain(names());
    ASSERT_EQ(chain_chunks(&flist), 3);
    con.ext(SC_PGDN).ext(SC_RIGHT).ext(SC_RIGHT).ext(SC_DOWN).key(K_ESC);
    EXPECT_EQ(fselect(&flist), -1);
    EXPECT_TRUE(con.keys.empty());
    ASSERT_FALSE(con.snaps.empty());
    // The page as it stood when the chooser read the Esc.
    EXPECT_TRUE(screen_matches(con.snaps.back(), "chooser-middle-page"));
}

}  // namespace
