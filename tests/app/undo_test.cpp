// Undo on the main menu: each command that changed the working set is taken
// back, newest first, slots, marks and change flags as the command found
// them, until the pair is as loaded and the end of the run writes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/mainloop.h"
#include "commands/session.h"
#include "platform/keys.h"
#include "store/ifile.h"
#include "store/tables.h"
#include "support/harness.h"
#include "support/script_console.h"
#include "support/slotdata.h"
#include "support/tle_sets.h"

namespace {

// What undo puts back, and the pair it belongs to.
struct state {
    std::string names, keps, marks, pair;
    int sflag, kflag;
    bool operator==(const state&) const = default;
};

state now() {
    return {names_bytes(znsn),
            keps_bytes(znkep),
            std::string(reinterpret_cast<const char*>(update), sizeof update),
            std::string(sf.name) + "," + kf.name,
            sf.chflag,
            kf.chflag};
}

class Undo : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        sample = tle_sets(std::string(ORBMEND_DATA_DIR) + "/sample-150.tle");
        ASSERT_EQ(sample.size(), 150u);
        write_file("bulletin.txt", tle_text(sample, 0, 150));
        write_file("later.tle", tle_text(tle_all_later(sample, 1), 0, 10));
        fill_distinct(file_sn, file_kep, "FILE");
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
        names0 = read_file("stnmfile");
        keps0 = read_file("kepfile");
    }
    void TearDown() override { close_chan(df); }

    // Runs the main loop on `keys` (F10 written as DEL) until it waits at
    // the next main menu; returns that menu's row 23.
    std::string menu_after(const std::string& keys) {
        ScriptConsole con;
        for (unsigned char c : keys) {
            if (c == K_DEL127) {
                con.ext(SC_F10);
            } else {
                con.key(c);
            }
        }
        EXPECT_THROW(mainloop(s), ScriptExhausted);
        EXPECT_TRUE(con.keys.empty()) << keys;
        EXPECT_EQ(screen_line(22), "Select Action or 0 to exit") << keys;
        return screen_line(23);
    }

    TempDir dir;
    session s{};
    std::vector<TleSet> sample;
    sat_name file_sn[NSLOTS];
    kepfile file_kep[NSLOTS];
    std::string names0, keps0;
};

// Every command that changes slots, one after the other, then undo after
// each of them back to the files as loaded; the run then ends writing nothing.
TEST_F(Undo, EachCommandIsTakenBackInTurnToThePairAsLoaded) {
    const struct {
        const char* keys;
        const char* undone;  // row 23 after undoing it
    } steps[] = {
        {"2\r\r1 ", "Undid RELOAD of slots 0-99"},
        {"4\r1 ", "Undid SORT of slots 0-99"},
        {"1\r\x15later.tle\r1 ", "Undid UPDATE of slots 0-99"},
        {"7\b\b\b\b50-52\r\r1\r\x7f ", "Undid PICK of slots 50-52"},
        {"6\r ", "Undid CLEAR of slots 0-99"},
        {"512\x15s2\r\x15k2\r", "Undid OPEN of s2 and k2"},
    };
    std::vector<state> after;
    for (const auto& st : steps) {
        SCOPED_TRACE(st.keys);
        menu_after(st.keys);
        after.push_back(now());
        if (after.size() > 1) {
            EXPECT_NE(after[after.size() - 1], after[after.size() - 2]) << "the step changed nothing";
        }
    }
    EXPECT_EQ(after.back().pair, "s2,k2");
    EXPECT_EQ(s.undo.size(), std::size(steps));

    for (size_t i = std::size(steps); i-- > 1;) {
        SCOPED_TRACE(steps[i].keys);
        EXPECT_EQ(menu_after("z"), steps[i].undone);
        // The pair that OPEN wrote holds those slots: nothing is due then.
        state want = after[i - 1];
        if (i == std::size(steps) - 1) want.sflag = want.kflag = 0;
        EXPECT_EQ(now(), want);
    }
    EXPECT_EQ(menu_after("Z"), steps[0].undone);
    // As loaded: the slots the files held before the first command, and
    // the marks as they were. The files now hold what OPEN wrote, so the
    // slots are due to be written back.
    EXPECT_EQ(names_bytes(znsn), names_bytes(file_sn));
    EXPECT_EQ(keps_bytes(znkep), keps_bytes(file_kep));
    EXPECT_EQ(sf.chflag, 1);
    EXPECT_EQ(menu_after("z"), "Nothing left to undo");

    ScriptConsole con;
    con.type("q");
    EXPECT_THROW(mainloop(s), ExitCalled);
    EXPECT_EQ(read_file("stnmfile"), names0);
    EXPECT_EQ(read_file("kepfile"), keps0);
}

// Undone before anything is written, nothing is due: the end of the run
// leaves the files and makes no NAME~.
TEST_F(Undo, UndoneBeforeAnySaveNothingIsDue) {
    EXPECT_EQ(menu_after("6\r "), "Cleared slots 0-99");
    EXPECT_EQ(menu_after("4\b\b\b\b3-7r\r2 "), "Sorted slots 3-7 by id, in reverse");
    EXPECT_EQ(sf.chflag, 1);
    EXPECT_EQ(menu_after("z"), "Undid SORT of slots 3-7");
    EXPECT_EQ(menu_after("z"), "Undid CLEAR of slots 0-99");
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(kf.chflag, 0);
    EXPECT_EQ(names_bytes(znsn), names_bytes(file_sn));
    ScriptConsole con;
    con.ext(SC_F10);
    testing::internal::CaptureStdout();
    EXPECT_THROW(mainloop(s), ExitCalled);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Nothing needed saving: no slot changed\n");
    EXPECT_EQ(read_file("stnmfile"), names0);
    EXPECT_FALSE(file_exists("stnmfile~"));
    EXPECT_FALSE(file_exists("kepfile~"));
}

// A command that only reads (LIST to the viewer, a range left with Esc) is
// no step; LIST to the file says what it appended.
TEST_F(Undo, CommandsThatChangeNothingAreNoStep) {
    menu_after("3\r\x1b");
    menu_after("6\x1b");
    EXPECT_EQ(s.undo.size(), 0u);
    EXPECT_EQ(menu_after("3\b\b\b\b10-14f\r "), "Appended 5 slots to kepdata.dmp");
    EXPECT_EQ(s.undo.size(), 0u);
    EXPECT_EQ(menu_after("z"), "Nothing left to undo");
}

}  // namespace
