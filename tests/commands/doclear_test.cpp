/*
 * Drives doclear with scripted key presses on an in-memory screen and checks the slot tables,
 * change flags, drawn cells and files it leaves. Each test starts from a fresh program state and a
 * pair of files whose slots all differ, so a slot's contents tell whether it was loaded, reset or
 * left alone. Keys go into a ScriptConsole before the call, since doclear reads the range and the
 * closing pause from there. The tables, flags and screen are globals shared with the command, so
 * they are inspected directly afterwards.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "commands/commands.h"
#include "platform/keys.h"
#include "readers/scratch.h"
#include "shell/header.h"
#include "store/tables.h"
#include "store/znfiles.h"
#include "support/harness.h"
#include "support/script_console.h"
#include "support/slotdata.h"

namespace {

// What the commands of these tests leave for the next.
session ss;
// An alias, not a copy: what a test puts in rs is what doclear sees through ss.
scratch& rs = ss.work;

sat_name file_sn[NSLOTS];
kepfile file_kep[NSLOTS];

class Clear : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        // ss outlives the single test and reset_program_state is not given it, so its scratch part
        // is emptied here.
        rs = scratch{};
        setcursortype(CURSOR_HIDDEN);
        fill_distinct(file_sn, file_kep, "FILE");
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
    }
    // Replaces the default range text with `range`, Enter, then a key for the pause.
    static void type_range(ScriptConsole& con, const char* range) {
        // The four backspaces erase the default "0-99"; without them the new text would be
        // appended to it.
        con.type("\b\b\b\b").type(range).type("\r").type("k");
    }
    // Constructed before SetUp runs, so the pair is written into the temporary directory.
    TempDir dir;
};

TEST_F(Clear, ResetsTheRangeAndRedrawsItBright) {
    // Reversed ends are swapped (20-10 resets 10 to 20), an end past the table is cut to 99, a
    // start past it resets nothing, and text after the number is ignored.
    const struct {
        const char* range;
        int lo, hi;  // slots reset, lo > hi for none
    } cases[] = {
        {"3-4", 3, 4}, {"5", 5, 5},     {"20-10", 10, 20}, {"9-150", 9, 99},
        {"150", 1, 0}, {"0-99", 0, 99}, {"0-99x", 0, 99},  {"99", 99, 99},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.range);
        ScriptConsole con;
        // With a flag still set from the previous case doclear would keep the tables in memory.
        // Clearing flags and tables makes every FILE name seen below come from a new load.
        sf.chflag = kf.chflag = 0;
        std::memset(znsn, 0, sizeof znsn);
        std::memset(znkep, 0, sizeof znkep);
        type_range(con, c.range);
        doclear(ss);
        EXPECT_TRUE(con.keys.empty());
        bool any = c.lo <= c.hi;
        EXPECT_EQ(sf.chflag, any ? 1 : 0);
        EXPECT_EQ(kf.chflag, any ? 1 : 0);
        for (int i = 0; i < NSLOTS; i++) {
            bool reset = i >= c.lo && i <= c.hi;
            EXPECT_EQ(name_is_placeholder(znsn[i], i), reset) << i;
            EXPECT_EQ(kep_is_placeholder(znkep[i], i), reset) << i;
            EXPECT_EQ(name_is(znsn[i], "FILE", i), !reset) << i;
            EXPECT_EQ(kep_is_distinct(znkep[i], i), !reset) << i;
            char cell[17];
            std::snprintf(cell, sizeof cell, reset ? "Sat%02d" : "FILE%02d", i);
            std::string want = cell;
            // A cell is 16 columns wide, so the five or six letters of the name are padded with
            // blanks: the rest of the cell must have been drawn empty.
            want.resize(16, ' ');
            EXPECT_EQ(screen_text(slot_col(i), slot_row(i), 16), want) << i;
            EXPECT_EQ(screen_attr_at(slot_col(i), slot_row(i)), reset ? 15 : 7) << i;
            // The last column of the cell too: the brightness covers the full width, not just the
            // name.
            EXPECT_EQ(screen_attr_at(slot_col(i) + 15, slot_row(i)), reset ? 15 : 7) << i;
        }
        EXPECT_EQ(screen_line(21), "");
        EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
        EXPECT_EQ(screen_attr_at(1, 22), 15);
        EXPECT_EQ(screen().attr, 7);
        EXPECT_EQ(screen().cursor, CURSOR_HIDDEN);
    }
    // CLEAR changes nothing on disk by itself.
    std::string names = read_file("stnmfile");
    // 100 slots of 36 bytes each; slot 3 therefore starts at byte 108.
    ASSERT_EQ(names.size(), 3600u);
    sat_name back;
    decode_sat_name(reinterpret_cast<const uint8_t*>(names.data()) + 3 * 36, back);
    EXPECT_TRUE(name_is(back, "FILE", 3));
}

TEST_F(Clear, PromptIsTheClearRangePrompt) {
    ScriptConsole con;
    // With no keys scripted the first read throws, which freezes the screen as it stands while the
    // prompt waits.
    EXPECT_THROW(doclear(ss), ScriptExhausted);
    EXPECT_EQ(screen_line(6), "Range to Clear. Enter a <esc> to cancel.");
    EXPECT_EQ(screen_line(7), "0-99");
    EXPECT_STREQ(buf, "0-99");
    EXPECT_EQ(screen().cursor, CURSOR_NORMAL);
}

TEST_F(Clear, FieldHoldsSixteenCharacters) {
    // "0-99" and twelve more fit; a further digit is dropped, so the range stays 0-99.
    ScriptConsole con;
    con.type(" abcdefghijk5\rk");
    doclear(ss);
    EXPECT_STREQ(buf, "0-99 abcdefghijk");
    // Slot 99 reset shows that the upper end was still read as 99.
    EXPECT_TRUE(name_is_placeholder(znsn[99], 99));
    EXPECT_TRUE(name_is_placeholder(znsn[0], 0));
}

TEST_F(Clear, EscOrNoNumberEndsBeforeLoading) {
    const struct {
        // None of these rows has a key for the pause: doclear must return without one.
        const char* what;
        std::vector<int> keys;
    } cases[] = {
        {"Esc", {'5', K_ESC}},
        {"no number", {8, 8, 8, 8, 'x', K_ENTER}},
        {"leading minus", {0, SC_HOME, 0, SC_DEL, K_ENTER}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptConsole con;
        for (int k : c.keys) con.key(k);
        doclear(ss);
        EXPECT_TRUE(con.keys.empty());
        // Nothing loaded (the tables are still zero), nothing reset or drawn.
        EXPECT_EQ(znsn[0].name[0], '\0');
        EXPECT_EQ(znkep[0].erev, 0);
        EXPECT_EQ(sf.chflag, 0);
        EXPECT_EQ(kf.chflag, 0);
        EXPECT_EQ(screen_line(6), "Range to Clear. Enter a <esc> to cancel.");
        EXPECT_EQ(screen_line(22), "");
        EXPECT_EQ(screen().cursor, CURSOR_HIDDEN);
    }
}

// Missing files are no error: all slots load as placeholders. Slots 3 and 4 end up equal to their
// neighbours, so only the colour and the flags show that they were reset.
TEST_F(Clear, NoFilesClearsIntoPlaceholdersAndSetsTheFlags) {
    unlink("stnmfile");
    unlink("kepfile");
    ScriptConsole con;
    type_range(con, "3-4");
    doclear(ss);
    EXPECT_EQ(sf.chflag, 1);
    EXPECT_EQ(kf.chflag, 1);
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_TRUE(name_is_placeholder(znsn[i], i));
        EXPECT_TRUE(kep_is_placeholder(znkep[i], i));
        EXPECT_EQ(screen_attr_at(slot_col(i), slot_row(i)), i == 3 || i == 4 ? 15 : 7) << i;
    }
    EXPECT_FALSE(file_exists("stnmfile"));
    EXPECT_FALSE(file_exists("kepfile"));
    // The header's Zenora line now shows unsaved changes.
    pheader(1);
    EXPECT_EQ(screen_attr_at(1, 3), 15);
    EXPECT_EQ(screen_attr_at(1, 2), 7);
}

TEST_F(Clear, AfterAChangeTheFilesOnDiskAreNotReadAgain) {
    {
        // Its own block, so that this console is gone before the second run scripts another.
        ScriptConsole con;
        type_range(con, "3-4");
        doclear(ss);
    }
    // Replace one file and delete the other: memory is the newer copy now.
    sat_name other_sn[NSLOTS];
    kepfile other_kep[NSLOTS];
    fill_distinct(other_sn, other_kep, "OTHER");
    // A second load would bring in OTHER names and, with the Kep file gone, placeholder elements;
    // neither may appear below.
    write_names("stnmfile", other_sn);
    unlink("kepfile");
    {
        ScriptConsole con;
        type_range(con, "7");
        doclear(ss);
    }
    for (int i = 0; i < NSLOTS; i++) {
        // Slots 3 and 4 stay reset from the first run and 7 joins them.
        bool reset = i == 3 || i == 4 || i == 7;
        EXPECT_EQ(name_is(znsn[i], "FILE", i), !reset) << i;
        EXPECT_EQ(kep_is_distinct(znkep[i], i), !reset) << i;
    }
    // The first grid of the second CLEAR showed slots 3 and 4 as placeholders, in colour 7.
    EXPECT_EQ(screen_text(slot_col(3), slot_row(3), 5), "Sat03");
    EXPECT_EQ(screen_attr_at(slot_col(3), slot_row(3)), 7);
    EXPECT_EQ(screen_attr_at(slot_col(7), slot_row(7)), 15);
}

TEST_F(Clear, LeavesScratchTablesMasksAndMarksAlone) {
    fill_distinct(rs.tznsn, rs.tznkep, "TMP");
    for (int i = 0; i < NSLOTS; i++) {
        // A different value in each slot, so a mask that was moved would show as well as one that
        // was cleared.
        rs.dataflg[i] = static_cast<uint16_t>(i);
        update[i] = 143;
    }
    ScriptConsole con;
    type_range(con, "0-99");
    doclear(ss);
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_TRUE(name_is(rs.tznsn[i], "TMP", i));
        EXPECT_EQ(rs.dataflg[i], i);
        EXPECT_EQ(update[i], 143);
    }
}

TEST_F(Clear, PauseDrainsKeysTypedAhead) {
    ScriptConsole con;
    type_range(con, "5");
    // The k of type_range ends the pause; these keys come after it and must be swallowed, or the
    // next prompt would take them as its input.
    con.type("123").ext(SC_DOWN);
    doclear(ss);
    EXPECT_TRUE(con.keys.empty());
}

// A Kep file that is there but cannot be read stops CLEAR on its cleared
// screen, before the grid: no slot is reset, no flag set, so the exit routine
// can never write placeholders over the file.
TEST_F(Clear, UnreadableFileStopsBeforeAnySlotChanges) {
    unlink("kepfile");
    // A directory under the file's name exists but fails to read, whatever the user's permissions.
    ASSERT_EQ(mkdir("kepfile", 0755), 0);
    // The flags stay 0, so doclear still tries to load; the MEM names show whether the failed load
    // touched the tables.
    fill_distinct(znsn, znkep, "MEM");
    ScriptConsole con;
    type_range(con, "2");
    doclear(ss);
    EXPECT_TRUE(con.keys.empty());
    EXPECT_EQ(screen_line(1), "");
    EXPECT_EQ(screen_line(9), "Cannot read file: kepfile (Is a directory)");
    EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
    EXPECT_TRUE(name_is(znsn[2], "MEM", 2));
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(kf.chflag, 0);
}

}  // namespace
