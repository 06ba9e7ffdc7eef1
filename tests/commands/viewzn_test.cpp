/*
 * Runs viewzn on placeholder slots with scripted keys and compares what stands on the modelled
 * screen each time a key is read. The fixture resets the shared program state, fills both tables
 * and fixes the clock, because the Epoch row prints an age. Each test then sets up a console with
 * its keys before calling viewzn, and afterwards reads rows, bells and leftover keys from it. The
 * movement cases share one parameterized test that compares the slot shown before each key. The
 * others cover the layout, empty ranges, a null element table, control characters and huge
 * numbers.
 */
#include "commands/viewzn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "store/slots.h"
#include "support/harness.h"
#include "support/script_console.h"

namespace {

// Notes which slot the viewer shows each time it waits for a key, then
// scribbles over that line, so a screen that is not drawn again shows up.
void record_slots(ScriptConsole& con, std::vector<int>& shown) {
    // An extended key is read as two bytes, K_EXT and then the scan code, and second_byte persists
    // between calls so that only the first read of a pair counts as a screen.
    con.before_read = [&shown, second_byte = false](int k) mutable {
        if (!second_byte) {
            std::string line = screen_line(2);
            // The number starts after the seven characters of "Sat  : ". If row 2 still holds the
            // scribble, the prefix is missing and -1 is noted, which matches no expected slot.
            shown.push_back(line.rfind("Sat  : ", 0) == 0 ? std::atoi(line.c_str() + 7) : -1);
            gotoxy(1, 2);
            cputs("scribble");
        }
        // The byte after K_EXT resets the flag whatever its value, so a scan code equal to K_EXT
        // cannot start another pair.
        second_byte = !second_byte && k == K_EXT;
    };
}

// Rows 1 to `last` of the screen at every key read, one after the other.
std::vector<std::string> rows_at_reads(const ScriptConsole& con, int last) {
    std::vector<std::string> rows;
    for (const ScreenModel& m : con.snaps) {
        // Rows count from 1, so row r of the first snapshot ends up at index r - 1, and each
        // further read appends another `last` rows.
        for (int r = 1; r <= last; r++) rows.push_back(snap_line(m, r));
    }
    return rows;
}

class ViewznTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        // The clock set below is 6614.5 days after 1970-01-01. The placeholders' epoch, day 11323,
        // is 6574 days after it, so the viewer must show an age of 40 days.
        clrzn(sn, kep, 0, 99);
        // 1988-01-01 00:00 plus 40.5 days.
        clock_set_fixed(static_cast<int64_t>((11323.0 + 40.5 - 4749.0) * 86400.0));
    }
    // GoogleTest builds a new fixture object for each test, so a test may overwrite slots without
    // affecting the next one.
    sat_name sn[NSLOTS];
    kepfile kep[NSLOTS];
};

TEST_F(ViewznTest, OneFieldALine) {
    ScriptConsole cap;
    cap.key(K_ESC);
    EXPECT_EQ(viewzn(sn, kep, 0, 99), 0);
    ASSERT_FALSE(cap.snaps.empty());
    std::vector<int> attr22;
    for (const ScreenModel& m : cap.snaps) {
        // Row 22 is cells[21], and 34 columns are exactly the length of the key prompt.
        for (int c = 1; c <= 34; c++) attr22.push_back(m.cells[21][c - 1].attr);
    }
    const std::vector<std::string> expected = {
        "",
        "Sat  : 0",
        "Name : Sat00",
        "Id   : IDSAT00",
        "Epoch: 01Jan1988 000000 (11323.00000000) 40 Days ***OLD***",
        "Inc  : 102.0000",
        "Raan : 180.0000",
        "Ecc  : 0.0003300",
        "AP   : 270.0000",
        "MA   : 0.0000",
        "MM   : 12.00000000",
        "Decay: 1.000000e-06",
        "ERev : 33000",
        "Blat : 0.000000",
        "Blon : 180.000000",
        "Mode :",
        "Freq :",
        "Stype: 1",
        "Mtype: 1",
        "",
        "",
        "Cursor Keys to position, 0 to Exit",
        "",
        "",
        "",
    };
    // This also checks that there was a single key read, since a second one would add another 25
    // rows.
    EXPECT_EQ(rows_at_reads(cap, SCR_ROWS), expected);
    EXPECT_EQ(attr22, std::vector<int>(34, 15));
    EXPECT_EQ(cap.snaps.back().attr, 7) << "the next screen is drawn in colour 7";
    // Leaving clears the screen.
    for (int r = 1; r <= SCR_ROWS; r++) EXPECT_EQ(screen_line(r), "") << "row " << r;
    EXPECT_EQ(cap.bells, 0);
}

// `shown` has one entry for each entry of `keys`: the slot seen before that key acts. It therefore
// starts with the opening slot, and the last key, which leaves the viewer, adds no entry after its
// own.
struct KeyCase {
    const char* name;
    int st, end;
    std::vector<int> keys;   // a key below 256 is a character, 256 + scan an extended key
    std::vector<int> shown;  // the slot on screen at each key read
    int bells;
};

// Added to a scan code, this keeps it clear of the character range, so one int list can hold both
// kinds of key.
constexpr int X = 256;

class ViewznKeys : public ViewznTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ViewznKeys, MovesAndRedraws) {
    const KeyCase& c = GetParam();
    ScriptConsole con;
    std::vector<int> shown;
    // The hook keeps a reference to `shown` and must be in place before viewzn makes its first
    // read.
    record_slots(con, shown);
    for (int k : c.keys) {
        if (k >= X) {
            con.ext(k - X);
        } else {
            con.key(k);
        }
    }
    EXPECT_EQ(viewzn(sn, kep, c.st, c.end), 0);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(con.bells, c.bells);
    // An empty queue shows that no key before the last one ended the viewer.
    EXPECT_TRUE(con.keys.empty());
    // The hook scribbled on row 2 at the last read, so a blank row here means the screen was
    // cleared on leaving.
    EXPECT_EQ(screen_line(2), "");
}

// Takes the list by value and returns it extended, so nested calls are read from the inside out.
std::vector<int> repeat(std::vector<int> v, int key, int n) {
    v.insert(v.end(), n, key);
    return v;
}

// Moves stop at the ends of the range without a bell: from 95, PgDn would reach 105 and lands on
// 99, and a second one stays there. Keys with no meaning ring once each and the same slot is drawn
// again. Esc, '0' and Enter all leave. A range of -5 to 150 is cut to 0 to 99.
INSTANTIATE_TEST_SUITE_P(
    Keys, ViewznKeys,
    ::testing::Values(
        KeyCase{"DownRightUpLeft",
                0,
                99,
                {X + SC_DOWN, X + SC_DOWN, X + SC_RIGHT, X + SC_UP, X + SC_LEFT, K_ESC},
                {0, 1, 2, 3, 2, 1},
                0},
        KeyCase{"PgDnStopsAtTheEnd",
                0,
                99,
                repeat(repeat(repeat(repeat({}, X + SC_PGDN, 9), X + SC_RIGHT, 5), X + SC_PGDN, 2), K_ENTER, 1),
                {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 91, 92, 93, 94, 95, 99, 99},
                0},
        KeyCase{"PgUpStopsAtTheStart",
                0,
                99,
                {X + SC_DOWN, X + SC_DOWN, X + SC_DOWN, X + SC_DOWN, X + SC_PGUP, '0'},
                {0, 1, 2, 3, 4, 0},
                0},
        KeyCase{"UpOnTheFirstSlotStays", 10, 20, {X + SC_UP, X + SC_LEFT, X + SC_PGUP, K_ESC}, {10, 10, 10, 10}, 0},
        KeyCase{"HomeAndEnd",
                10,
                20,
                {X + SC_END, X + SC_DOWN, X + SC_PGDN, X + SC_HOME, X + SC_END, K_ESC},
                {10, 20, 20, 20, 10, 20},
                0},
        KeyCase{"OtherKeysRingAndRedraw",
                0,
                99,
                {X + SC_DOWN, 'q', X + SC_F10, X + SC_INS, X + SC_DEL, ' ', '1', K_BS, X + SC_UNKNOWN, K_ESC},
                {0, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                8},
        KeyCase{"SingleSlot",
                5,
                5,
                {X + SC_UP, X + SC_DOWN, X + SC_LEFT, X + SC_RIGHT, X + SC_PGUP, X + SC_PGDN, X + SC_HOME, X + SC_END,
                 'q', K_ENTER},
                {5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
                1},
        KeyCase{"RangeClampedToTheSlots", -5, 150, {X + SC_UP, X + SC_END, X + SC_DOWN, K_ESC}, {0, 0, 99, 99}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// A range that starts above slot 99 is not pulled back to the last slot; it shows nothing, as does
// a null name table. The text left on row 1 would be gone if the viewer had cleared the screen
// first.
TEST_F(ViewznTest, NothingToShowReturnsAtOnce) {
    const struct {
        int st, end;
        bool names;
    } cases[] = {{150, 150, true}, {100, 200, true}, {0, 99, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.st);
        ScriptConsole con;  // no keys: any read fails the test
        cputs("untouched");
        EXPECT_EQ(viewzn(c.names ? sn : nullptr, kep, c.st, c.end), 0);
        EXPECT_EQ(screen_line(1), "untouched");
        EXPECT_EQ(con.reads, 0);
    }
}

TEST_F(ViewznTest, WithoutKepTableOnlyNumberAndName) {
    ScriptConsole cap;
    cap.key(K_ESC);
    viewzn(sn, nullptr, 7, 9);
    // Index 1 is row 2. Rows 4 to 19, which need the element table, must stay blank while the
    // prompt keeps its place on row 22.
    std::vector<std::string> expected(22, "");
    expected[1] = "Sat  : 7";
    expected[2] = "Name : Sat07";
    expected[21] = "Cursor Keys to position, 0 to Exit";
    EXPECT_EQ(rows_at_reads(cap, 22), expected);
}

TEST_F(ViewznTest, TextFieldsCannotMoveTheCursorOrRing) {
    // Each control byte must come out as one '?', so the 16 bytes still take 16 columns. Sent raw,
    // the escape sequence would clear the screen and the BEL would ring.
    std::memcpy(sn[2].name, "A\nB\x07\r\x1b[2J1234567", 16);  // fills the field, no terminator
    std::snprintf(sn[2].sid, sizeof sn[2].sid, "%s", "1\b2\t3");
    std::snprintf(kep[2].mode, sizeof kep[2].mode, "%s", "\x1b]0;x\x07");
    std::memset(kep[2].freq, 'F', sizeof kep[2].freq);  // no terminator
    ScriptConsole cap;
    cap.key(K_ESC);
    viewzn(sn, kep, 2, 2);
    const std::vector<std::string> rows = rows_at_reads(cap, 19);
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(rows[2], "Name : A?B???[2J1234567");
    EXPECT_EQ(rows[3], "Id   : 1?2?3");
    EXPECT_EQ(rows[15], "Mode : ?]0;x?");
    // The copy has to stop at the field's size; the Stype row checked below would suffer if the
    // text ran on.
    EXPECT_EQ(rows[16], "Freq : " + std::string(50, 'F'));
    EXPECT_EQ(rows[17], "Stype: 1");
    EXPECT_EQ(cap.bells, 0);
}

// Huge values do not wrap: every field keeps its own row, cut at column 80,
// and the key prompt stays on row 22 with nothing below it.
TEST_F(ViewznTest, LongLinesAreCutAtColumn80) {
    // In fixed notation -1e308 has 309 digits before the point, so the Inc row would need 7 + 1 +
    // 309 + 5 = 322 columns and spill over several rows if it were not cut.
    kepfile& k = kep[4];
    k.etime = 1e308;
    k.inc = k.raan = k.ecc = -1e308;
    k.ap = k.ma = k.mm = 1e308;
    k.decay = -1e308;
    k.blat = k.blon = -1.7976931348623157e308;
    struct Capture : ScriptConsole {
        std::vector<std::string> rows;
        // Copies the screen before the base class takes the key. One read gives SCR_ROWS entries,
        // which the size assertion relies on before the rows are indexed.
        int read_key() override {
            for (int r = 1; r <= SCR_ROWS; r++) rows.push_back(screen_line(r));
            return ScriptConsole::read_key();
        }
    } cap;
    cap.key(K_ESC);
    viewzn(sn, kep, 4, 4);
    ASSERT_EQ(cap.rows.size(), static_cast<size_t>(SCR_ROWS));
    const char* labels[] = {"Sat  : 4",
                            "Name : Sat04",
                            "Id   : IDSAT04",
                            "Epoch: ",
                            "Inc  : -1000",
                            "Raan : -1000",
                            "Ecc  : -1000",
                            "AP   : 1000",
                            "MA   : 1000",
                            "MM   : 1000",
                            "Decay: -1.000000e+308",
                            "ERev : 33000",
                            "Blat : -1797",
                            "Blon : -1797",
                            "Mode :",
                            "Freq :",
                            "Stype: 1",
                            "Mtype: 1"};
    // Labels start at row 2, hence r - 2, while the captured rows start at row 1, hence r - 1.
    // Only the start of each row is compared.
    for (int r = 2; r <= 19; r++) {
        const std::string& row = cap.rows[static_cast<size_t>(r - 1)];
        EXPECT_EQ(row.rfind(labels[r - 2], 0), 0u) << "row " << r << ": " << row;
    }
    // The long numbers fill their rows to the last column.
    for (int r : {5, 6, 7, 8, 9, 10, 11, 14, 15}) EXPECT_EQ(cap.rows[static_cast<size_t>(r - 1)].size(), 80u) << r;
    // Text wrapped from a long row or written past the prompt would show up in these rows.
    for (int r : {1, 20, 21, 23, 24, 25}) EXPECT_EQ(cap.rows[static_cast<size_t>(r - 1)], "") << r;
    EXPECT_EQ(cap.rows[21], "Cursor Keys to position, 0 to Exit");
}

}  // namespace
