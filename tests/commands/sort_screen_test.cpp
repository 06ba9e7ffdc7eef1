// Whole-screen test of SORT: the grid after the sort, each slot of the range
// in the colour of its mark, compared cell by cell with
// tests/fixtures/screens/ (see support/screen_file.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/session.h"
#include "readers/scratch.h"
#include "store/tables.h"
#include "support/harness.h"
#include "support/screen_file.h"
#include "support/script_console.h"
#include "support/slotdata.h"
#include "support/sort_support.h"

namespace {

// The state of the bulletin reads of this test.
session rs;

class SortScreen : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = session{};
        setcursortype(CURSOR_HIDDEN);
    }
    TempDir dir;
};

// Slots 10 to 19 sorted by NAME; every other slot holds a filler of its own
// ("FILLER05" and two blanks), outside the range and untouched. In the range:
// an empty name, which sorts first and is no pairing (normal); NOAA 19 twice
// under one catalogue number, both blinking; the other six once each, bright,
// in the order the names sort when case is ignored (ao-10 between AO-07 and
// AO-13). The pause on row 22 in bright; rows 21, 23 and 24 empty.
TEST_F(SortScreen, GridWithItsMarks) {
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    sort_fill(sn, k);
    const struct {
        const char* name;
        const char* sid;
    } range[] = {
        {"UO-11", "14781 Ele Set 1"},
        {"ao-10", "14129 Ele Set 2"},
        {"NOAA 19", "33591 Ele Set 3"},
        {"AO-13", "19216 Ele Set 4"},
        {"", ""},
        {"FO-29", "24278 Ele Set 5"},
        {"NOAA 19", "33591 Ele Set 6"},
        {"ISS (ZARYA)", "25544 Ele Set 7"},
        {"AO-07", "07530 Ele Set 8"},
        {"SO-50", "27607 Ele Set 9"},
    };
    for (int i = 0; i < 10; i++) sort_slot(sn, k, 10 + i, range[i].name, range[i].sid, 10 + i);
    write_names("stnmfile", sn);
    write_keps("kepfile", k);

    ScriptConsole con;
    con.type("\b\b\b\b").type("10-19").type("\r").type("1").type(" ");
    dosort(rs);
    EXPECT_TRUE(con.keys.empty());
    ASSERT_FALSE(con.snaps.empty());
    // The marks that the screen shows, to tell a wrong screen from a wrong setting up.
    EXPECT_EQ(std::count(std::begin(update), std::end(update), 15), 7);
    EXPECT_EQ(std::count(std::begin(update), std::end(update), 143), 2);
    EXPECT_EQ(sf.chflag, 1);
    // The closing pause as it waits for its key.
    EXPECT_TRUE(screen_matches(con.snaps.back(), "sort-grid"));
}

}  // namespace
