/*
 * Drives dosort with scripted key presses and checks the sorted tables in memory, the marks on the
 * screen and the change flags. A test starts from filler tables, may lay its own records over some
 * slots and write both tables to disk, then feeds a range and a field key to the command. Results
 * are read from the globals znsn, znkep, update, sf and kf, and from the modelled screen. A
 * record's elements can be rebuilt from its seed, so a name that lands beside another record's
 * elements is caught. These globals outlive a case, so SetUp has to run before the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/commands.h"
#include "platform/keys.h"
#include "readers/scratch.h"
#include "store/tables.h"
#include "support/harness.h"
#include "support/script_console.h"
#include "support/slotdata.h"
#include "support/sort_support.h"

namespace {

// What the commands of these tests leave for the next.
session ss;
// A reference into ss, so what SetUp assigns through rs is what dosort(ss) then works with.
scratch& rs = ss.work;

// Both the source of the files on disk and the reference for slots that a sort must leave alone.
sat_name file_sn[NSLOTS];
kepfile file_kep[NSLOTS];

// The seed stands for a whole set of elements: holds() rebuilds them with seeded_kep and compares
// bytes.
struct In {
    std::string name, sid;
    int seed;
};

class Sort : public ::testing::Test {
protected:
    // Also called by hand inside the case loops, because GoogleTest runs it just once per test. It
    // fills the tables in memory but writes no file.
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        setcursortype(CURSOR_HIDDEN);
        sort_fill(file_sn, file_kep);
        // A recognisable start value: check_range expects 0xFFFF inside the sorted range and this
        // value still in place outside it.
        for (auto& m : rs.dataflg) m = 0x1234;
    }
    // The files hold the filler with these records from slot `first` on.
    static void files_with(int first, const std::vector<In>& in) {
        // An empty list writes pure filler. A test that never calls this function runs without
        // tracking files.
        for (size_t k = 0; k < in.size(); k++)
            sort_slot(file_sn, file_kep, first + static_cast<int>(k), in[k].name, in[k].sid, in[k].seed);
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
    }
    // Replaces the default range text, picks the field by `field`, and ends the pause.
    static void run(const char* range, char field) {
        ScriptConsole con;
        // The four backspaces remove the default text 0-99, and the closing k answers the pause.
        con.type("\b\b\b\b").type(range).type("\r").key(field).type("k");
        dosort(ss);
        // A leftover key would mean that the command asked for fewer keys than the script
        // supplies.
        EXPECT_TRUE(con.keys.empty());
    }
    // Slot i of the working set holds this (stripped) name with its own id and elements.
    static ::testing::AssertionResult holds(int i, const std::string& name, const std::string& sid, int seed) {
        if (sn_name(znsn[i]) != name || sn_sid(znsn[i]) != sid || kep_bytes(znkep[i]) != kep_bytes(seeded_kep(seed)))
            return ::testing::AssertionFailure()
                   << "slot " << i << ": " << sn_name(znsn[i]) << " / " << sn_sid(znsn[i]) << " erev " << znkep[i].erev
                   << ", expected " << name << " / " << sid << " of seed " << seed;
        return ::testing::AssertionSuccess();
    }
    // Slots lo..hi carry these marks, on the screen too; the others are untouched, mark 7.
    static void check_range(int lo, int hi, const std::vector<int>& marks) {
        for (int i = 0; i < NSLOTS; i++) {
            // With lo above hi, as in check_range(1, 0, {}), no slot is inside and marks is never
            // indexed. Otherwise marks needs hi - lo + 1 entries.
            bool in = i >= lo && i <= hi;
            int mark = in ? marks[i - lo] : 7;
            EXPECT_EQ(update[i], mark) << i;
            EXPECT_EQ(screen_attr_at(slot_col(i), slot_row(i)), mark) << i;
            std::string cell = sn_name(znsn[i]);
            // Padding to the full cell width makes leftover characters of a longer name fail the
            // comparison.
            cell.resize(16, ' ');
            EXPECT_EQ(screen_text(slot_col(i), slot_row(i), 16), cell) << i;
            EXPECT_EQ(rs.dataflg[i], in ? 0xFFFF : 0x1234) << i;
            // The scratch tables keep the sorted copy.
            EXPECT_EQ(sn_bytes(rs.tznsn[i]), sn_bytes(znsn[i])) << i;
            EXPECT_EQ(kep_bytes(rs.tznkep[i]), kep_bytes(znkep[i])) << i;
            if (!in) {
                EXPECT_EQ(sn_bytes(znsn[i]), sn_bytes(file_sn[i])) << i;  // trailing blanks kept
                EXPECT_EQ(kep_bytes(znkep[i]), kep_bytes(file_kep[i])) << i;
            }
        }
    }
    // Names and elements move together, so both tables must agree on whether they changed.
    static void flags_are(int v) {
        EXPECT_EQ(sf.chflag, v);
        EXPECT_EQ(kf.chflag, v);
    }
    TempDir dir;
};

// Letter case must not count: by character code AO-13 would come before ao-10, but the expected
// ascending order is ao-10, AO-13, UO-11. The range 2-0 covers the same slots as 0-2, and its
// swapped ends do not reverse the order by themselves.
TEST_F(Sort, ByNameEachSlotKeepsItsIdAndElements) {
    const struct {
        const char* range;
        char field;
        int seeds[3];
    } cases[] = {{"0-2", '1', {1, 3, 2}},
                 {"0-2", 'n', {1, 3, 2}},
                 {"0-2r", '1', {2, 3, 1}},
                 {"0-2R", 'N', {2, 3, 1}},
                 {"2-0 r", '1', {2, 3, 1}}};
    // Indexed by seed, which starts at 1, so entry 0 is a filler.
    const char* names[] = {"", "ao-10", "UO-11", "AO-13"};
    const char* sids[] = {"", "7530", "14781", "14129 Ele Set 12"};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.range) + " " + c.field);
        SetUp();
        files_with(0, {{"ao-10  ", "7530", 1}, {"UO-11", "14781", 2}, {"AO-13", "14129 Ele Set 12", 3}});
        run(c.range, c.field);
        for (int i = 0; i < 3; i++) EXPECT_TRUE(holds(i, names[c.seeds[i]], sids[c.seeds[i]], c.seeds[i]));
        check_range(0, 2, {15, 15, 15});
        flags_are(1);
    }
}

// As text 14129 sorts before 900, because 1 is less than 9, and 00900 comes first of all. Slots 0
// and 2 are marked as sharing a number although slot 1 lies between them, so comparing neighbours
// alone would not do.
TEST_F(Sort, ByIdComparesTheIdTexts) {
    files_with(0, {{"SAT A", "14129", 1}, {"Sat05", "IDSAT05", 2}, {"SAT C", "900", 3}, {"SAT D", "00900", 4}});
    run("0-3", 'i');
    EXPECT_TRUE(holds(0, "SAT D", "00900", 4));
    EXPECT_TRUE(holds(1, "SAT A", "14129", 1));
    EXPECT_TRUE(holds(2, "SAT C", "900", 3));
    EXPECT_TRUE(holds(3, "Sat05", "IDSAT05", 2));
    // 00900 and 900 are the same catalogue number.
    check_range(0, 3, {143, 15, 143, 15});
    flags_are(1);
}

// Records with equal names keep their file order when ascending (2, 3) and swap when reversed (3,
// 2), so the reversed result mirrors the ascending one. An id matches on its number alone: 14129
// Ele Set 1 and 14129 count as shared. An empty name sorts first and keeps mark 7 even though its
// record moved.
TEST_F(Sort, SharedNamesAndIdsKeepTheirOwnElements) {
    const struct {
        const char* what;
        const char* range;
        std::vector<In> in;
        std::vector<int> seeds;  // the record that lands in each slot of the range
        std::vector<int> marks;
    } cases[] = {
        {"two AO-10",
         "0-2",
         {{"UO-11", "14781", 1}, {"AO-10", "14129", 2}, {"AO-10", "14130", 3}},
         {2, 3, 1},
         {143, 143, 15}},
        {"two AO-10 reversed",
         "0-2r",
         {{"UO-11", "14781", 1}, {"AO-10", "14129", 2}, {"AO-10", "14130", 3}},
         {1, 3, 2},
         {15, 143, 143}},
        {"one id, two names",
         "0-2",
         {{"OSCAR 10", "14129 Ele Set 1", 1}, {"UO-11", "14781", 2}, {"AO-10", "14129", 3}},
         {3, 1, 2},
         {143, 143, 15}},
        {"empty name", "0-2", {{"UO-11", "14781", 1}, {"", "20439", 2}, {"AO-10", "14129", 3}}, {2, 3, 1}, {7, 15, 15}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        files_with(0, c.in);
        run(c.range, '1');
        for (size_t i = 0; i < c.seeds.size(); i++) {
            // Seeds count from 1 in the order of c.in, so seed 2 is c.in[1].
            const In& r = c.in[c.seeds[i] - 1];
            EXPECT_TRUE(holds(static_cast<int>(i), r.name, r.sid, r.seed));
        }
        check_range(0, 2, c.marks);
        flags_are(1);
    }
}

// Without files the slots hold placeholders that are already in order. Sorting them must neither
// set a change flag nor create a file.
TEST_F(Sort, PlaceholdersStayInPlaceUnmarked) {
    for (char field : {'1', '2'}) {
        SCOPED_TRACE(field);
        SetUp();
        run("0-99", field);
        for (int i = 0; i < NSLOTS; i++) {
            EXPECT_TRUE(name_is_placeholder(znsn[i], i));
            EXPECT_TRUE(kep_is_placeholder(znkep[i], i));
            EXPECT_EQ(update[i], 7) << i;
            EXPECT_EQ(screen_attr_at(slot_col(i), slot_row(i)), 7) << i;
        }
        flags_are(0);
        EXPECT_FALSE(file_exists("stnmfile"));
        EXPECT_FALSE(file_exists("kepfile"));
    }
}

TEST_F(Sort, PlaceholdersReversedAreNamesLikeAnyOther) {
    run("0-99r", '1');
    for (int i = 0; i < NSLOTS; i++) {
        // Slot 0 ends up with the placeholder name of slot 99, while its elements must still pass
        // as the placeholder of slot 0.
        EXPECT_TRUE(name_is_placeholder(znsn[i], 99 - i)) << i;
        EXPECT_TRUE(kep_is_placeholder(znkep[i], i)) << i;
        EXPECT_EQ(update[i], 15) << i;
    }
    flags_are(1);
}

// Only the last character of the range text counts, after trailing blanks;
// the field holds six characters.
TEST_F(Sort, TrailingRReverses) {
    // In the last case the r is the 17th character and falls off, which leaves x at the end and
    // the order ascending.
    const struct {
        const char* range;
        bool reversed;
    } cases[] = {{"0-99", false},
                 {"0-99r", true},
                 {"0-99 r", true},
                 {"0-99R", true},
                 {"0-99rx", false},
                 {"0-99 rx", false},
                 {"99-0 ", false},
                 {"0-99r ", true},
                 // 16 characters fit the field; a 17th is dropped.
                 {"99-0           r", true},
                 {"0-99           r", true},
                 {"0-99           xr", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.range);
        SetUp();
        files_with(0, {});
        run(c.range, '1');
        for (int i = 0; i < NSLOTS; i++) {
            // The two-digit numbers make text order equal to numeric order, so the filler is
            // already sorted. An ascending run moves nothing, yet mark 15 and the change flags are
            // still expected.
            int from = c.reversed ? 99 - i : i;
            char name[16];
            std::snprintf(name, sizeof name, "FILLER%02d", from);
            EXPECT_EQ(sn_name(znsn[i]), name) << i;
            EXPECT_EQ(sn_sid(znsn[i]), std::to_string(50000 + from)) << i;
            EXPECT_EQ(kep_bytes(znkep[i]), kep_bytes(file_kep[from])) << i;
            EXPECT_EQ(update[i], 15) << i;
        }
        flags_are(1);
    }
}

TEST_F(Sort, RangeBeyondTheSlotsSortsWhatLiesWithin) {
    // The records stand in slots 95 to 99 in descending order, so sorting must turn them round
    // completely, with 150 cut to 99.
    files_with(95, {{"E", "5", 5}, {"D", "4", 4}, {"C", "3", 3}, {"B", "2", 2}, {"A", "1", 1}});
    run("95-150", '1');
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int k = 0; k < 5; k++) EXPECT_TRUE(holds(95 + k, names[k], std::to_string(k + 1), k + 1));
    check_range(95, 99, {15, 15, 15, 15, 15});
    flags_are(1);
}

TEST_F(Sort, RangeWhollyAboveTheSlotsSortsNothing) {
    files_with(0, {{"Z", "1", 1}, {"A", "2", 2}});
    run("120", '1');
    // The files are loaded all the same, and Z stays ahead of A.
    check_range(1, 0, {});
    flags_are(0);
}

// What the terminal shows at each key the command waits for: the range prompt,
// the field menu on a cleared screen, then the grid in the marks and the pause.
TEST_F(Sort, ScreenSequence) {
    files_with(0, {{"UO-11", "14781", 1}, {"AO-10", "14129", 2}, {"AO-10", "14130", 3}});
    ScriptConsole con;
    // Enter accepts the default range, 1 picks the name and k ends the pause; the remaining keys
    // are typed ahead.
    con.type("\r1k").type("xy").ext(SC_DOWN);
    dosort(ss);
    EXPECT_TRUE(con.keys.empty());  // keys typed ahead are drained by the pause
    // The prompt, the menu, the pause; then the keys that the pause throws away.
    ASSERT_GE(con.snaps.size(), 3u);
    auto text = [](const ScreenModel& m, int col, int row, int len) {
        std::string s;
        // Columns and rows count from 1, the cell array from 0.
        for (int c = col; c < col + len; c++) s += static_cast<char>(m.cells[row - 1][c - 1].ch);
        return s;
    };
    auto blank_row = [&](const ScreenModel& m, int row) { return text(m, 1, row, 80) == std::string(80, ' '); };

    const ScreenModel& prompt = con.snaps[0];
    EXPECT_EQ(text(prompt, 1, 6, 72), "Range to Sort. Enter a <esc> to cancel. End range with r to reverse sort");
    EXPECT_EQ(text(prompt, 1, 7, 5), "0-99 ");
    EXPECT_EQ(prompt.cursor, CURSOR_NORMAL);

    const ScreenModel& menu = con.snaps[1];
    EXPECT_EQ(text(menu, 38, 11, 4), "NAME");
    EXPECT_EQ(menu.cells[10][37].attr, 112);
    EXPECT_EQ(text(menu, 39, 12, 2), "ID");
    EXPECT_EQ(text(menu, 1, 22, 33), "Select Field to sort or 0 to exit");
    for (int row : {1, 6, 7}) EXPECT_TRUE(blank_row(menu, row)) << row;
    EXPECT_EQ(menu.cursor, CURSOR_HIDDEN);

    const ScreenModel& pause = con.snaps[2];
    const struct {
        int slot;
        const char* name;
        int mark;
    } cells[] = {{0, "AO-10", 143}, {1, "AO-10", 143}, {2, "FILLER03", 15}, {99, "UO-11", 15}};
    // The 97 filler records of slots 3 to 99 move down one place to 2 to 98, between the two AO-10
    // and UO-11.
    for (auto& c : cells) {
        std::string cell = c.name;
        cell.resize(16, ' ');
        EXPECT_EQ(text(pause, slot_col(c.slot), slot_row(c.slot), 16), cell) << c.slot;
        EXPECT_EQ(pause.cells[slot_row(c.slot) - 1][slot_col(c.slot) - 1].attr, c.mark) << c.slot;
    }
    EXPECT_EQ(text(pause, 1, 22, 30), "Done...   Any key to continue ");
    EXPECT_EQ(pause.cells[21][0].attr, 15);
    for (int row : {21, 23, 24, 25}) EXPECT_TRUE(blank_row(pause, row)) << row;
    EXPECT_EQ(pause.cursor, CURSOR_HIDDEN);
    // The pause line is drawn in 15, so the current attribute has to be back at 7 when the command
    // returns.
    EXPECT_EQ(screen().attr, 7);
}

TEST_F(Sort, EscOrNoNumberOrZeroEndsBeforeLoading) {
    const struct {
        const char* what;
        // Integers rather than a string, since the 0 that goes before SC_HOME would end a C
        // string. Home puts the r in front of the default range, so the text no longer starts with
        // a number.
        std::vector<int> keys;
    } cases[] = {
        {"Esc", {'r', K_ESC}},
        {"no number", {0, SC_HOME, 'r', K_ENTER}},
        {"0 in the field menu", {K_ENTER, '0'}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        files_with(0, {});
        ScriptConsole con;
        for (int k : c.keys) con.key(k);
        dosort(ss);
        EXPECT_TRUE(con.keys.empty());
        // The files hold filler names, so an empty name here shows that they were not read.
        EXPECT_EQ(znsn[0].name[0], '\0');  // nothing loaded
        EXPECT_EQ(rs.tznsn[0].name[0], '\0');
        EXPECT_EQ(update[0], 0);
        EXPECT_EQ(rs.dataflg[0], 0x1234);
        flags_are(0);
        EXPECT_EQ(screen_line(22), "");
        // The range prompt switches to the normal cursor, so leaving early must hide it again.
        EXPECT_EQ(screen().cursor, CURSOR_HIDDEN);
    }
}

}  // namespace
