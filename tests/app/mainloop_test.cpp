// The main loop and the table of commands it dispatches from: each item
// runs its own command, the streams it leaves are closed after it, and what
// a command leaves to tell shows on the next main menu once.
#include "app/mainloop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/commandtable.h"
#include "commands/session.h"
#include "platform/keys.h"
#include "store/ifile.h"
#include "support/harness.h"
#include "support/script_console.h"

namespace {

class MainLoop : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        write_file("bulletin.txt", "bulletin text\n");
        write_file("kepdata.dmp", "list text\n");
    }
    void TearDown() override {
        close_chan(df);
        close_chan(lf);
    }
    TempDir dir;
    session s{};
};

// Where each command's first screen shows what it is, and the key that
// leaves that screen with nothing done.
const struct {
    const char* label;
    int col, row;
    const char* first;
    int leave;
} COMMANDS[] = {
    {"UPDATE", 1, 6, "Range to Update.", K_ESC},
    {"RELOAD", 1, 6, "Range to Reload.", K_ESC},
    {"LIST", 1, 6, "Range to List.", K_ESC},
    {"SORT", 1, 6, "Range to Sort.", K_ESC},
    {"FILE", 38, 10, "OPEN", '0'},
    {"CLEAR", 1, 6, "Range to Clear.", K_ESC},
    {"PICK", 1, 6, "Range to pick into.", K_ESC},
};

TEST_F(MainLoop, EachItemRunsItsCommand) {
    ASSERT_EQ(main_commands().size(), std::size(COMMANDS));
    for (size_t i = 0; i < std::size(COMMANDS); i++) {
        const auto& c = COMMANDS[i];
        for (int key : {static_cast<int>('1' + i), c.label[0] | 0x20}) {
            SCOPED_TRACE(std::string(c.label) + " by " + static_cast<char>(key));
            ScriptConsole con;
            con.key(key);
            // The command's first screen waits for a key that is not there.
            EXPECT_THROW(mainloop(s), ScriptExhausted);
            EXPECT_EQ(screen_text(c.col, c.row, static_cast<int>(std::string(c.first).size())), c.first);
        }
    }
}

// After UPDATE, RELOAD and PICK the bulletin's stream is closed, after LIST
// the list file's; the other commands leave both open.
TEST_F(MainLoop, TheStreamACommandLeavesIsClosedAfterIt) {
    for (size_t i = 0; i < std::size(COMMANDS); i++) {
        const auto& c = COMMANDS[i];
        SCOPED_TRACE(c.label);
        const std::string label = c.label;
        const bool bulletin = label == "UPDATE" || label == "RELOAD" || label == "PICK";
        const bool list = label == "LIST";
        df.chan = std::fopen("bulletin.txt", "r");
        lf.chan = std::fopen("kepdata.dmp", "a");
        ASSERT_NE(df.chan, nullptr);
        ASSERT_NE(lf.chan, nullptr);
        ScriptConsole con;
        con.key(static_cast<int>('1' + i)).key(c.leave);
        // The next main menu waits for a key that is not there.
        EXPECT_THROW(mainloop(s), ScriptExhausted);
        EXPECT_TRUE(con.keys.empty());
        EXPECT_EQ(screen_line(22), "Select Action or 0 to exit");
        EXPECT_EQ(df.chan == nullptr, bulletin);
        EXPECT_EQ(lf.chan == nullptr, list);
        close_chan(df);
        close_chan(lf);
    }
}

// FILE's message shows on the next main menu, below its items, and is gone
// from the one after.
TEST_F(MainLoop, WhatFileDidIsToldOnTheNextMenuOnce) {
    ScriptConsole con;
    con.type("521");           // FILE, CLOSE/UPDATE, the bulletin
    con.type("6").key(K_ESC);  // CLEAR, left at its range prompt
    EXPECT_THROW(mainloop(s), ScriptExhausted);
    EXPECT_TRUE(con.keys.empty());
    // The reads: 5, 2, 1, then 6 on the next menu, Esc, and the menu after.
    ASSERT_EQ(con.snaps.size(), 6u);
    EXPECT_EQ(snap_line(con.snaps[3], 22), "Select Action or 0 to exit");
    EXPECT_EQ(snap_line(con.snaps[3], 23), "Closed bulletin.txt");
    EXPECT_EQ(snap_line(con.snaps[5], 22), "Select Action or 0 to exit");
    EXPECT_EQ(snap_line(con.snaps[5], 23), "");
}

// The message the session starts with shows on the first menu; 0 ends the
// program with status 0.
TEST_F(MainLoop, TheFirstMenuTellsTheStartsMessage) {
    s.told = notice_text("Finished a save that was interrupted: stnmfile, kepfile");
    ScriptConsole con;
    con.type("0");
    try {
        mainloop(s);
        ADD_FAILURE() << "the main loop returned";
    } catch (const ExitCalled& e) {
        EXPECT_EQ(e.code, 0);
    }
    ASSERT_EQ(con.snaps.size(), 1u);
    EXPECT_EQ(snap_line(con.snaps[0], 23), "Finished a save that was interrupted: stnmfile, kepfile");
}

// With -x the program ends after the first command, status 0.
TEST_F(MainLoop, WithXOneCommandRuns) {
    xflag = 0;
    ScriptConsole con;
    con.type("6").key(K_ESC);
    try {
        mainloop(s);
        ADD_FAILURE() << "the main loop returned";
    } catch (const ExitCalled& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_TRUE(con.keys.empty());
    EXPECT_EQ(con.reads, 2);
}

}  // namespace

namespace {

// q and F10 leave as 0 does, with status 0; row 24 names the keys beyond
// the items.
TEST_F(MainLoop, QAndF10LeaveAsZeroDoes) {
    for (int ext : {0, 1}) {
        SCOPED_TRACE(ext ? "F10" : "q");
        ScriptConsole con;
        if (ext) {
            con.ext(SC_F10);
        } else {
            con.type("q");
        }
        testing::internal::CaptureStdout();
        try {
            mainloop(s);
            ADD_FAILURE() << "the main loop returned";
        } catch (const ExitCalled& e) {
            EXPECT_EQ(e.code, 0);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Nothing needed saving: no slot changed\n");
        EXPECT_EQ(con.bells, 0);
        EXPECT_TRUE(con.keys.empty());
        ASSERT_FALSE(con.snaps.empty());
        EXPECT_EQ(snap_line(con.snaps[0], 24), "F1 Help   Z Undo   A digit or the first letter chooses");
    }
}

// The end of a run tells what it saved and where the old files are kept.
TEST_F(MainLoop, TheEndTellsWhatWasSaved) {
    write_file("stnmfile", std::string(3600, 'x'));
    write_file("kepfile", std::string(17800, 'y'));
    {
        ScriptConsole con;
        con.type("6\r ");  // CLEAR 0-99, then the pause
        EXPECT_THROW(mainloop(s), ScriptExhausted);
    }
    ScriptConsole con;
    con.type("0");
    testing::internal::CaptureStdout();
    EXPECT_THROW(mainloop(s), ExitCalled);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Saved stnmfile and kepfile; the old ones are stnmfile~ and kepfile~\n");
    EXPECT_EQ(read_file("stnmfile~"), std::string(3600, 'x'));
}

// A first run in a directory with nothing in it: the main menu says what
// UPDATE needs until there is a bulletin, and UPDATE says why it cannot open it.
TEST(FirstRun, AnEmptyDirectoryShowsTheWay) {
    reset_program_state();
    TempDir dir;
    session s{};
    ScriptConsole con;
    con.type("1\r\r").key(K_ESC).key(K_ESC);
    EXPECT_THROW(mainloop(s), ScriptExhausted);
    EXPECT_TRUE(con.keys.empty());
    ASSERT_GE(con.snaps.size(), 4u);
    EXPECT_EQ(snap_line(con.snaps[0], 23),
              "UPDATE needs a bulletin (bulletin.txt is not here); F1 tells where to get one");
    const ScreenModel& refused = con.snaps[3];
    EXPECT_EQ(snap_line(refused, 9), "Cannot Open file: bulletin.txt (No such file)");
    EXPECT_EQ(snap_line(con.snaps.back(), 23), snap_line(con.snaps[0], 23));

    // Once a bulletin is there, the hint is gone.
    write_file("bulletin.txt", "text\n");
    ScriptConsole again;
    EXPECT_THROW(mainloop(s), ScriptExhausted);
    EXPECT_EQ(snap_line(again.snaps.back(), 23), "");
}

}  // namespace
