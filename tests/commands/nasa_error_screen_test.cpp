// Whole-screen test of the NASA error screen: UPDATE of a bulletin that holds
// lines but not one set, compared cell by cell with tests/fixtures/screens/
// (see support/screen_file.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "commands/bulletin_run.h"
#include "commands/commands.h"
#include "commands/session.h"
#include "engine/updreport.h"
#include "readers/scratch.h"
#include "store/tables.h"
#include "support/screen_file.h"

namespace {

// The state of the bulletin reads of this test.
session rs;

using NasaErrorScreen = BulletinTest;

// The tracking files hold the sample's first 100 sets; the bulletin
// tests/fixtures/nasa-no-set.tle is a title, a name and a set whose line 1
// is broken. The grid keeps every name in the normal attribute (nothing
// paired); row 23 names the bulletin line where reading went wrong, in the
// normal attribute; row 24, bright over its whole width, says that no set was
// read and what was passed over; the pause on row 22.
TEST_F(NasaErrorScreen, UpdateOfABulletinWithoutASet) {
    files_of_sets(sample, "stnmfile", "kepfile");
    write_file("bulletin.txt", read_file(fixture_path("nasa-no-set.tle")));
    ScriptConsole con;
    script_run(con, "", '1');  // range 0-99 kept, bulletin.txt accepted, NASA, a key for the pause
    const UpdReport rep = doupdate(rs);
    EXPECT_TRUE(con.keys.empty());
    if (df.chan) std::fclose(df.chan);
    df.chan = nullptr;
    EXPECT_LT(rep.end, 0);
    EXPECT_EQ(std::count(std::begin(update), std::end(update), 7), NSLOTS);
    EXPECT_EQ(sf.chflag, 0);
    ASSERT_FALSE(con.snaps.empty());
    // The closing pause as it waits for its key.
    EXPECT_TRUE(screen_matches(con.snaps.back(), "nasa-error"));
}

}  // namespace
