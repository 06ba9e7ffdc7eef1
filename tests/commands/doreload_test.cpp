/*
 * Runs doreload on a scripted console against bulletin files written for each case, and checks
 * what the command leaves behind: the slot tables znsn and znkep, the change flags of sf and kf,
 * the grid and the message rows. Where kept slots matter, a test first writes tracking files with
 * a distinct value in every slot, so that a kept, replaced or shifted slot can be told apart. Then
 * it writes the bulletin, plays the range, the bulletin prompt and the format key, and compares.
 * The session, its scratch area and the expected tables are shared by all tests, so cases that run
 * in a loop must clear whatever their own checks read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/bulletin_run.h"
#include "commands/commands.h"
#include "engine/listzn.h"
#include "readers/bnotes.h"
#include "readers/rd_list.h"
#include "readers/scratch.h"
#include "shell/grid.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/slotdata.h"

namespace {

// What the commands of these tests leave for the next, and the report of the last run.
session ss;
// A reference, not a copy: presetting or reassigning rs changes the scratch area that doreload
// gets through ss.
scratch& rs = ss.work;
UpdReport last_report;

// The expected contents of the slots that a run must keep. They are filled together with the
// tracking files, so they stay comparable after znsn and znkep have changed.
sat_name file_sn[NSLOTS];
kepfile file_kep[NSLOTS];

class Reload : public BulletinTest {
protected:
    // Writes only the files and the expected tables, never znsn or znkep themselves. It has to
    // come before the run, whose checks then find FILE names in the slots outside the range.
    void tracking_files() {
        fill_distinct(file_sn, file_kep, "FILE");
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
    }
};

// The sample holds 150 sets and there are 100 slots, so sample[i] must land in slot i and the last
// 50 sets in none.
TEST_F(Reload, FillsTheRangeWithTheFirstHundredSetsAndTheFilesHoldThem) {
    write_file("bulletin.txt", read_file(sample_path()));
    ScriptConsole con;
    script_run(con, "");
    last_report = doreload(ss);
    EXPECT_TRUE(con.keys.empty());
    EXPECT_EQ(sf.chflag, 1);
    EXPECT_EQ(kf.chflag, 1);
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_TRUE(slot_holds(znsn[i], znkep[i], sample[i])) << i;
        EXPECT_TRUE(nasa_rest_is_placeholder(znkep[i])) << i;
        // The expected name is padded with blanks and cut to 16 columns, so remains of a longer
        // name drawn there earlier would fail the check too.
        EXPECT_EQ(screen_text(slot_col(i), slot_row(i), 16), (sn_name(znsn[i]) + std::string(16, ' ')).substr(0, 16));
        EXPECT_EQ(screen_attr_at(slot_col(i), slot_row(i)), 15) << i;
    }
    EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
    EXPECT_NE(df.chan, nullptr);  // the main loop closes it

    // The files are read back only after run_exit, so the comparison covers what is on disk after
    // leaving and not just the tables in memory.
    EXPECT_EQ(run_exit(), 0);
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    read_back(sn, k);
    for (int i = 0; i < NSLOTS; i++) EXPECT_TRUE(slot_holds(sn[i], k[i], sample[i])) << i;
    EXPECT_EQ(0, std::memcmp(sn, znsn, sizeof sn));
}

// The range 10-20 has 11 slots and the bulletin 5 sets: slots 10-14 take sets 0-4, and slots 15-20
// become placeholders. Those are numbered from the start of the range, not by slot, so slot 15
// holds Sat05.
TEST_F(Reload, FewEntriesLeaveScratchPlaceholdersNumberedByEntry) {
    tracking_files();
    write_file("bulletin.txt", tle_text(sample, 0, 5));
    ScriptConsole con;
    script_run(con, "10-20");
    last_report = doreload(ss);
    for (int i = 0; i < NSLOTS; i++) {
        SCOPED_TRACE(i);
        if (i >= 10 && i <= 14) {
            EXPECT_TRUE(slot_holds(znsn[i], znkep[i], sample[i - 10]));
        } else if (i >= 15 && i <= 20) {
            EXPECT_TRUE(name_is_placeholder(znsn[i], i - 10));  // Sat05 .. Sat10
            EXPECT_TRUE(kep_is_placeholder(znkep[i], i - 10));
        } else {
            EXPECT_TRUE(name_is(znsn[i], "FILE", i));
            EXPECT_TRUE(kep_is_distinct(znkep[i], i));
        }
        // Every slot of the range is drawn bright, placeholders included; the slots outside it
        // keep the normal attribute.
        EXPECT_EQ(screen_attr_at(slot_col(i), slot_row(i)), i >= 10 && i <= 20 ? 15 : 7);
    }
    EXPECT_EQ(screen_text(slot_col(15), slot_row(15), 6), "Sat05 ");
    EXPECT_EQ(sf.chflag, 1);
}

// A single number is a range of one slot, reversed ends are put in order, and an upper end past
// the last slot is cut to 99. A range that starts past the last slot replaces nothing and must
// leave both change flags at 0.
TEST_F(Reload, RangeTextsAndClamping) {
    const struct {
        const char* range;
        int lo, hi;  // slots replaced; lo > hi for none
    } cases[] = {
        {"5", 5, 5}, {"20-10", 10, 20}, {"9-150", 9, 99}, {"0-99i", 0, 99}, {"150", 1, 0}, {"99-99", 99, 99},
    };
    write_file("bulletin.txt", tle_text(sample, 0, 20));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        tracking_files();
        // The case before may have left the flags at 1, which would hide a wrong result for "150",
        // where 0 is expected.
        sf.chflag = kf.chflag = 0;
        run_command([] { last_report = doreload(ss); }, c.range);
        for (int i = 0; i < NSLOTS; i++) {
            SCOPED_TRACE(i);
            // The position within the range, which is also the index of the set. With "9-150" slot
            // 28 takes set 19, the last of the 20, and slot 29 is the first placeholder, numbered
            // 20.
            int k = i - c.lo;
            // For the case without slots, lo is 1 and hi is 0, so this holds for every i and all
            // slots are expected to be kept.
            if (i < c.lo || i > c.hi) {
                EXPECT_TRUE(name_is(znsn[i], "FILE", i));
            } else if (k < 20) {
                EXPECT_TRUE(slot_holds(znsn[i], znkep[i], sample[k]));
            } else {
                EXPECT_TRUE(name_is_placeholder(znsn[i], k));
            }
        }
        EXPECT_EQ(sf.chflag, c.lo <= c.hi ? 1 : 0);
        EXPECT_EQ(kf.chflag, sf.chflag);
    }
}

TEST_F(Reload, LetterISetsTheIgnoreFlag) {
    write_file("bulletin.txt", tle_text(sample, 0, 3));
    const struct {
        const char* range;
        int flag;
    } cases[] = {{"0-99i", 1}, {"0-99I", 1}, {"1i", 1}, {"0-99", 0}, {"0-99x", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        // Starts from the opposite value, so the check passes only if the run writes the flag
        // itself: ranges without the letter have to clear it, not just leave it alone.
        rs.igflag = 1 - c.flag;
        run_command([] { last_report = doreload(ss); }, c.range);
        EXPECT_EQ(rs.igflag, c.flag);
    }
}

// An entry's own number counts from the start of the range: "Sat #3" goes to slot 3 for 0-99 and
// to slot 23 for 20-30. With the letter i the order in the bulletin decides instead, so ALPHA-1
// takes the first slot and BETA-2 the second. "20-9I" combines that with reversed ends, giving
// slots 9 and 10.
TEST_F(Reload, TextBulletinPlacesEntriesByTheirNumberUnlessIgnored) {
    write_file("bulletin.txt",
               "Sat #3  Name: ALPHA-1\nInclination: 57.1 deg\nSat #1  Name: BETA-2\nInclination: 12.5 deg\n");
    const struct {
        const char* range;
        int lo, hi;
        int alpha, beta;  // slots that receive them
    } cases[] = {{"0-99", 0, 99, 3, 1}, {"0-99i", 0, 99, 0, 1}, {"20-30", 20, 30, 23, 21}, {"20-9I", 9, 20, 9, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        tracking_files();
        sf.chflag = kf.chflag = 0;
        run_command([] { last_report = doreload(ss); }, c.range, '2');
        for (int i = c.lo; i <= c.hi; i++) {
            SCOPED_TRACE(i);
            if (i == c.alpha) {
                EXPECT_EQ(sn_name(znsn[i]), "ALPHA-1");
                EXPECT_EQ(znkep[i].inc, 57.1);
            } else if (i == c.beta) {
                EXPECT_EQ(sn_name(znsn[i]), "BETA-2");
                EXPECT_EQ(znkep[i].inc, 12.5);
            } else {
                EXPECT_TRUE(name_is_placeholder(znsn[i], i - c.lo));
            }
        }
        // The neighbours on both sides of the range must be untouched. For 0-99 they would be -1
        // and 100, hence the bounds check before indexing.
        for (int i : {c.lo - 1, c.hi + 1}) {
            if (i >= 0 && i < NSLOTS) {
                EXPECT_TRUE(name_is(znsn[i], "FILE", i)) << i;
            }
        }
    }
}

// A mailed TEXT/AMSAT bulletin: its header lines take no slot, and the
// entries fill the range from its first slot.
TEST_F(Reload, MailHeadersTakeNoSlot) {
    // Once with the entries' own numbers and once with them ignored: both must give the same slots
    // and the same count of skipped lines.
    for (const char* range : {"", "0-99i"}) {
        SCOPED_TRACE(range);
        tracking_files();
        sf.chflag = kf.chflag = 0;
        write_file("bulletin.txt", read_file(fixture_path("amsat-mail.txt")));
        run_command([] { last_report = doreload(ss); }, range, '2');
        EXPECT_EQ(screen_line(SUMMARY_ROW), "3 sets read into slots 0-2; slots 3-99 now hold placeholders");
        EXPECT_EQ(screen_line(GRID_MSG_ROW), "7 lines skipped (first at bulletin line 1)");
        // The last entry keeps its own name: "/EX" after it is no part of it.
        EXPECT_EQ(sn_name(znsn[0]), "FLOCK 2P-1");
        EXPECT_EQ(sn_name(znsn[2]), "FLOCK 2E'-6");
        EXPECT_TRUE(name_is_placeholder(znsn[3], 3));
    }
    // Fifty forwarded copies: the whole bulletin is counted, as UPDATE counts it.
    std::string copies;
    // One copy gives 3 sets and 7 skipped lines, so fifty give 150 and 350, although only 100 sets
    // find a slot.
    for (int n = 0; n < 50; n++) copies += read_file(fixture_path("amsat-mail.txt"));
    write_file("bulletin.txt", copies);
    run_command([] { last_report = doreload(ss); }, "", '2');
    EXPECT_EQ(screen_line(SUMMARY_ROW),
              "150 sets read; 100 into slots 0-99; 350 lines skipped (first at bulletin line 1)");
}

// A listing of slots 10-19 read back by its numbers fills those slots, and
// the summary names them.
TEST_F(Reload, AListingReadBackNamesTheSlotsThatReceivedASet) {
    tracking_files();
    std::FILE* f = std::fopen("dump.txt", "w");
    ASSERT_NE(f, nullptr);
    listzn(file_sn, file_kep, 10, 19, f);
    // Closing flushes the listing; without it the read below could miss its end.
    std::fclose(f);
    write_file("bulletin.txt", read_file("dump.txt"));
    run_command([] { last_report = doreload(ss); }, "", '2');
    // The range is the default, so only the numbers in the listing can bring the sets to slots
    // 10-19. The placeholders then lie on both sides, and the summary has to name two spans.
    EXPECT_EQ(screen_line(SUMMARY_ROW), "10 sets read into slots 10-19; slots 0-9, 20-99 now hold placeholders");
    for (int i = 0; i < NSLOTS; i++) {
        if (i >= 10 && i < 20) {
            EXPECT_TRUE(name_is(znsn[i], "FILE", i)) << i;
        } else {
            EXPECT_TRUE(name_is_placeholder(znsn[i], i)) << i;
        }
    }
}

// Each case stops the command at a later point than the one before, from the range prompt to the
// format menu. The four backspaces remove the default range before the bad one is typed.
TEST_F(Reload, RefusedOrCancelledChangesNothing) {
    tracking_files();
    write_file("bulletin.txt", tle_text(sample, 0, 3));
    const struct {
        const char* keys;
        bool opened;
    } cases[] = {
        {"\b\b\b\bi0-99\r", false},  // a range must begin with a number
        {"\x1b", false},             // Esc at the range
        {"\r\x1b", false},           // Esc at the bulletin prompt
        {"\r\r0", true},             // 0 in the format menu
    };
    for (const auto& c : cases) expect_stopped([] { last_report = doreload(ss); }, c.keys, c.opened);
}

TEST_F(Reload, SummaryTellsWhereTheSetsWent) {
    const struct {
        const char* range;
        size_t sets;
        const char* line;
    } cases[] = {
        // The whole bulletin is counted, and the slots named are those that received a set.
        {"", 150, "150 sets read; 100 into slots 0-99"},
        {"", 20, "20 sets read into slots 0-19; slots 20-99 now hold placeholders"},
        {"10-20", 5, "5 sets read into slots 10-14; slots 15-20 now hold placeholders"},
        {"7", 3, "3 sets read; 1 into slot 7"},
        {"98-99", 5, "5 sets read; 2 into slots 98-99"},
        {"150", 3, "3 sets read; the range holds no slot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.range) + " " + std::to_string(c.sets));
        reset_program_state();
        // Assigning through the reference resets the session's own scratch area, so counts from
        // one case cannot leak into the summary of the next.
        rs = scratch{};
        tracking_files();
        write_file("bulletin.txt", tle_text(sample, 0, c.sets));
        run_command([] { last_report = doreload(ss); }, c.range);
        EXPECT_EQ(screen_line(24), c.line);
        for (int col = 1; col <= static_cast<int>(std::strlen(c.line)); col++) {
            EXPECT_EQ(screen_attr_at(col, 24), 15) << col;
        }
        EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
    }
}

TEST_F(Reload, QuitAskedForWhileReadingChangesNothing) {
    tracking_files();
    write_file("bulletin.txt", read_file(sample_path()));
    ScriptConsole con;
    con.type("\r\r1");
    // Raises quit from the drawing hook once row 22 shows the working message. By then both
    // prompts and the format menu have taken their keys, so the quit arrives during the reload and
    // not at a prompt.
    con.on_present = [&](const ScreenModel& m) {
        if (snap_text(m, 1, 22, 12) == "Reloading...") con.quit = true;
    };
    last_report = doreload(ss);
    EXPECT_TRUE(con.keys.empty());
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(kf.chflag, 0);
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(sn_bytes(znsn[i]), sn_bytes(file_sn[i])) << i;
    // No main loop runs here to close the bulletin, so the test does it and clears the pointer to
    // keep it from being closed twice.
    std::fclose(df.chan);
    df.chan = nullptr;
}

TEST_F(Reload, BrokenSetIsPassedOver) {
    const struct {
        const char* fixture;
        int skipped;  // its lines: name, line 1, line 2
    } cases[] = {{"nasa-no-line1.tle", 3}, {"nasa-id-differs.tle", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        tracking_files();
        write_file("bulletin.txt", read_file(fixture_path(c.fixture)));
        run_command([] { last_report = doreload(ss); }, "");
        EXPECT_EQ(screen_line(GRID_MSG_ROW).find("Bulletin line"), std::string::npos) << screen_line(GRID_MSG_ROW);
        EXPECT_EQ(sf.chflag, 1);
        EXPECT_STREQ(znsn[0].name, "AO-10");
        EXPECT_STREQ(znsn[0].sid, "14129 Ele Set 999");
        EXPECT_TRUE(name_is_placeholder(znsn[1], 1));
        EXPECT_EQ(rs.notes.skipped, c.skipped);
        EXPECT_EQ(rs.notes.firstskip, 4);
        // Too long to follow the summary: on the row above it, in brief words
        // that fit the row whole. (The fixture's first line 1 carries a wrong
        // checksum.)
        EXPECT_EQ(screen_line(SUMMARY_ROW), "1 set read into slot 0; slots 1-99 now hold placeholders");
        EXPECT_EQ(screen_line(GRID_MSG_ROW), "1 bad checksum (at line 2), 3 lines skipped (first at line 4)");
        EXPECT_EQ(screen_attr_at(1, GRID_MSG_ROW), 15);
    }
}

TEST_F(Reload, NasaBulletinWithoutASetIsToldAndNothingChanges) {
    // The broken sets of the fixtures alone, and a name with its line 1 only.
    auto tail = [](const char* fixture) {
        std::vector<std::string> lines = tle_lines(fixture_path(fixture));
        return lines[3] + "\n" + lines[4] + "\n" + lines[5] + "\n";
    };
    // A line with another text in its catalogue number's columns.
    auto numbered = [](std::string line, const char* five) { return line.replace(2, 5, five); };
    const struct {
        std::string bulletin;
        const char* message;
    } cases[] = {
        {tail("nasa-no-line1.tle"), "Bulletin line 2: line 1 of a set expected"},
        {tail("nasa-id-differs.tle"), "Bulletin line 3: catalogue numbers of line 1 and line 2 differ"},
        // The line 1 that the bulletin ends after: a download cut short.
        {"\nAO-10\n" + sample[0].line[1] + "\n", "bulletin.txt ends inside a set (an incomplete download?)"},
        {read_file(fixture_path("nasa-no-set.tle")), "Bulletin line 2: line 1 of a set expected"},
        // A catalogue number that cannot be read, the same on both lines.
        {"\nAO-10\n" + numbered(sample[0].line[1], "     ") + "\n" + numbered(sample[0].line[2], "     ") + "\n",
         "Bulletin line 3: no catalogue number"},
        {"AO-10\n" + sample[0].line[1] + "\n" + numbered(sample[0].line[2], "O5544") + "\n",
         "Bulletin line 3: no catalogue number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        tracking_files();
        write_file("bulletin.txt", c.bulletin);
        run_command([] { last_report = doreload(ss); }, "");  // the pause takes its key
        // Below the grid, which still shows the slots as they were.
        EXPECT_EQ(screen_line(23), c.message);
        EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
        EXPECT_EQ(screen_line(24), "");  // no summary: nothing was reloaded
        EXPECT_EQ(sf.chflag, 0);
        EXPECT_EQ(kf.chflag, 0);
        for (int i = 0; i < NSLOTS; i++) {
            // Whole records are compared byte for byte, which is stricter than comparing the names
            // alone.
            EXPECT_EQ(sn_bytes(znsn[i]), sn_bytes(file_sn[i])) << i;
            EXPECT_EQ(kep_bytes(znkep[i]), kep_bytes(file_kep[i])) << i;
            EXPECT_EQ(screen_text(slot_col(i), slot_row(i), 6), sn_name(file_sn[i])) << i;
            EXPECT_EQ(screen_attr_at(slot_col(i), slot_row(i)), 7) << i;
        }
    }
}

// A bulletin that gives not one set never fills the range with placeholders.
TEST_F(Reload, ABulletinWithoutAnyLineOfASetIsRefused) {
    const struct {
        const char* what;
        std::string text;
        char format;
    } cases[] = {
        {"empty", "", '1'},
        {"blank lines", "\n \n\r\n", '1'},
        {"junk read as TEXT/AMSAT", "hello\n", '2'},
        // Text without a line 1 or line 2 holds no set to refuse.
        {"junk read as NASA", "Keplerian elements of the week\nNo sets today.\n", '1'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Flags, tables and screen from the case before must not stand in for the result of this
        // one.
        reset_program_state();
        tracking_files();
        write_file("bulletin.txt", c.text);
        run_command([] { last_report = doreload(ss); }, "", c.format);
        EXPECT_EQ(screen_line(23), "No element set in bulletin.txt");
        EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
        EXPECT_EQ(screen_line(24), "");
        EXPECT_EQ(sf.chflag, 0);
        EXPECT_EQ(kf.chflag, 0);
        for (int i = 0; i < NSLOTS; i++) {
            EXPECT_EQ(sn_bytes(znsn[i]), sn_bytes(file_sn[i])) << i;
            EXPECT_EQ(kep_bytes(znkep[i]), kep_bytes(file_kep[i])) << i;
            EXPECT_EQ(screen_attr_at(slot_col(i), slot_row(i)), 7) << i;
        }
    }
}

TEST_F(Reload, EnterTakesTheFormatTheBulletinShows) {
    const struct {
        const char* file;
        const char* name;
        const char* sid;
    } cases[] = {
        {"sample-150.tle", "FLOCK 2P-1", "41617 Ele Set 999"},
        {"sample-2line-20.tle", "?????", "41617 Ele Set 999"},
        {"sample-amsat-30.txt", "FLOCK 2P-1", "41617 Ele Set 999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write_file("bulletin.txt", read_file(std::string(ORBMEND_DATA_DIR) + "/" + c.file));
        run_command([] { last_report = doreload(ss); }, "", '\r');
        EXPECT_STREQ(znsn[0].name, c.name);
        EXPECT_STREQ(znsn[0].sid, c.sid);
        EXPECT_EQ(sf.chflag, 1);
        // Cleared so that a 1 after the next case can only come from that run.
        sf.chflag = kf.chflag = 0;
    }
}

}  // namespace
