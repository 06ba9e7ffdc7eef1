// Whole-screen tests of the slot commands: the grid after an UPDATE, with
// its marks and summary row, and the element viewer on one slot, compared
// cell by cell with tests/fixtures/screens/ (see support/screen_file.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands/bulletin_run.h"
#include "commands/commands.h"
#include "commands/viewzn.h"
#include "engine/updreport.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "readers/scratch.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/harness.h"
#include "support/screen_file.h"
#include "support/script_console.h"
#include "support/slotdata.h"
#include "support/tle_sets.h"

namespace {

// Seconds since 1970 of a day number (4749.0 is 1970-01-01 00:00).
int64_t unix_of(double day) { return static_cast<int64_t>((day - 4749.0) * 86400.0 + 0.5); }

// A slot that holds a set of the bulletin as the NASA reader gives it, the
// rest of its record a placeholder's.
void put_set(sat_name* sn, kepfile* k, int i, const TleSet& s) {
    std::snprintf(sn[i].name, sizeof sn[i].name, "%s", s.name.c_str());
    std::snprintf(sn[i].sid, sizeof sn[i].sid, "%s", s.sid.c_str());
    k[i].etime = s.etime, k[i].inc = s.inc, k[i].raan = s.raan, k[i].ecc = s.ecc, k[i].ap = s.ap;
    k[i].ma = s.ma, k[i].mm = s.mm, k[i].decay = s.decay, k[i].erev = static_cast<int32_t>(s.erev);
}

class CommandScreen : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        setcursortype(CURSOR_HIDDEN);
        // 2018-02-25 18:00 UTC: no screen of these tests depends on the day it runs.
        clock_set_fixed(unix_of(22336.75));
    }
    TempDir dir;
};

// The bulletin tests/fixtures/update-screen.tle, in this order: JPSS-1
// (newer), NOAA 16 [-] (newer), FENGYUN 4A, X-CUBESAT (both as the sample
// has them), NOAA 16 [-] again (newer still), BRITE-TORONTO (newer),
// PHOENIX (no slot of its own); every checksum right, so no notes on row 23.
// The grid: slot i at column (i mod 5) * 16 + 1, row i / 5 + 1, 16 cells in
// its mark; the pause on row 22; the summary on row 24. An entry older than
// the slot (slot 23) changes nothing, and a slot that already held its entry
// (slot 58) stays normal: only a change is bright.
TEST_F(CommandScreen, UpdateGridWithMarksAndSummary) {
    const std::string bulletin = fixture_path("update-screen.tle");
    std::vector<TleSet> sets = tle_sets(bulletin);
    ASSERT_EQ(sets.size(), 7u) << bulletin;
    // The tracking files: placeholders, but for six slots spread over the grid.
    // Zero bytes first: the file form keeps the bytes after a text's terminator.
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    std::memset(sn, 0, sizeof sn);
    std::memset(k, 0, sizeof k);
    clrzn(sn, k, 0, 99);
    TleSet older = sets[0];
    older.etime -= 4.5;
    put_set(sn, k, 0, older);  // JPSS-1: one newer entry, updated (bright)
    older = sets[1];
    older.etime -= 3.5;
    put_set(sn, k, 4, older);  // NOAA 16 [-]: two different newer entries of one epoch, conflicting (blinking)
    TleSet absent = sets[2];
    absent.name = "IRIDIUM 73 [-]";
    absent.sid = "25344 Ele Set 999";
    put_set(sn, k, 7, absent);  // in no entry: not found (normal)
    TleSet newer = sets[2];
    newer.etime += 1.0;
    put_set(sn, k, 23, newer);    // FENGYUN 4A: the entry is older, kept (normal)
    put_set(sn, k, 58, sets[3]);  // X-CUBESAT: holds the entry already, unchanged (normal)
    older = sets[5];
    older.etime -= 5.0;
    older.name = "BRITE-TOR";
    put_set(sn, k, 99, older);  // BRITE-TORONTO's number under another name: updated (bright)
    write_names("stnmfile", sn);
    write_keps("kepfile", k);
    write_file("bulletin.txt", read_file(bulletin));

    ScriptConsole con;
    script_run(con, "", '1');  // range 0-99 kept, bulletin.txt accepted, NASA, a key for the pause
    static session s;
    const UpdReport rep = doupdate(s);
    EXPECT_TRUE(con.keys.empty());
    if (df.chan) std::fclose(df.chan);
    df.chan = nullptr;
    ASSERT_FALSE(con.snaps.empty());
    // The tally that the screen shows, to tell a wrong screen from a wrong setting up.
    EXPECT_EQ(rep.updated, 2);
    EXPECT_EQ(rep.conflicting, 1);
    EXPECT_EQ(rep.not_found, 1);
    EXPECT_EQ(rep.older_kept, 1);
    EXPECT_EQ(rep.unchanged, 1);
    // The closing pause as it waits for its key.
    EXPECT_TRUE(screen_matches(con.snaps.back(), "update-grid"));
}

// One slot with a value in every field, slot 42: the viewer opened on the
// range 40-99 and moved to it with Down twice (so the screen is one drawn
// over another), then left with 0.
TEST_F(CommandScreen, ViewerOnOneSlot) {
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    std::memset(sn, 0, sizeof sn);
    std::memset(k, 0, sizeof k);
    clrzn(sn, k, 0, 99);
    std::snprintf(sn[42].name, sizeof sn[42].name, "%s", "ISS (ZARYA)");
    std::snprintf(sn[42].sid, sizeof sn[42].sid, "%s", "25544 Ele Set 999");
    kepfile& s = k[42];
    s.etime = 22300.5;  // 20 January 2018, 12:00: 36 days before the clock, OLD
    s.inc = 51.6416;
    s.raan = 247.4627;
    s.ecc = 0.0006703;
    s.ap = 130.536;
    s.ma = 325.0288;
    s.mm = 15.72125391;
    s.decay = 0.00016717;
    s.erev = 10953;
    s.blat = 12.5;
    s.blon = 210.25;
    std::snprintf(s.mode, sizeof s.mode, "%s", "V/U FM");
    std::snprintf(s.freq, sizeof s.freq, "%s", "145.800 MHz");
    s.stype = 2;
    s.mtype = 3;

    ScriptConsole con;
    con.ext(SC_DOWN).ext(SC_DOWN).type("0");
    EXPECT_EQ(viewzn(sn, k, 40, 99), 0);
    EXPECT_EQ(con.bells, 0);
    ASSERT_EQ(con.snaps.size(), 5u);
    EXPECT_TRUE(screen_matches(con.snaps.back(), "viewer"));
}

}  // namespace
