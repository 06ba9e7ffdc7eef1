/*
 * Drives getrange with scripted keys and checks the numbers, the edited text and the screen it
 * leaves. A test puts the default text in the shared buffer buf, queues keys in a ScriptConsole
 * and makes the call; getrange edits buf in place and sets rmin and rmax from the text that Enter
 * accepts. A script without Enter or Esc ends in ScriptExhausted, which lets a test look at the
 * screen in mid-edit.
 */
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "shell/getrange.h"
#include "shell/help.h"
#include "support/harness.h"
#include "support/script_console.h"

namespace {

class GetRange : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        setcursortype(CURSOR_HIDDEN);
    }
    ScriptConsole con;
    // Two different values that no case reads from its text, so a refused range proves that
    // neither output was touched.
    int rmin = -777;
    int rmax = -888;
};

TEST_F(GetRange, ReadsNumbersFromTheText) {
    // A lone number sets both ends, a third is ignored and the order is kept, so "99-0" gives 99
    // and 0. Each number stops at 32767 by itself, and leading zeros stay decimal: "007-010" gives
    // 7 and 10.
    const struct {
        const char* text;
        int result, rmin, rmax;
    } cases[] = {
        {"0-99", 0, 0, 99},
        {"99-0", 0, 99, 0},
        {"  7", 0, 7, 7},
        {"10-20", 0, 10, 20},
        {"10 20", 0, 10, 20},
        {"10,20", 0, 10, 20},
        {"1-2-3", 0, 1, 2},
        {"5", 0, 5, 5},
        {"0-99i", 0, 0, 99},
        {"7-", 0, 7, 7},
        {"\t\v3x", 0, 3, 3},
        {"007-010", 0, 7, 10},
        {"5-99999", 0, 5, 32767},
        {"99999", 0, 32767, 32767},
        {"999999999-3", 0, 32767, 3},
        {"-5", -1, -777, -888},
        {"i0-99", -1, -777, -888},
        {"", -1, -777, -888},
        {"   ", -1, -777, -888},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptConsole local;
        std::snprintf(buf, sizeof buf, "%s", c.text);
        local.key(K_ENTER);
        rmin = -777;
        rmax = -888;
        EXPECT_EQ(getrange("Clear", "", buf, 12, &rmin, &rmax, help_clear_range), c.result);
        EXPECT_EQ(rmin, c.rmin);
        EXPECT_EQ(rmax, c.rmax);
    }
}

TEST_F(GetRange, EditedDefaults) {
    const struct {
        const char* what;
        // Unused places are 0, which is also the first byte of an extended key, so the loop below
        // must stop at Enter or Esc and not queue the padding. Typing replaces the character under
        // the cursor: Home then 5 turns "0-99" into "5-99", while Del there leaves "-99", which
        // has no leading digit.
        int keys[6];
        int result, rmin, rmax;
    } cases[] = {
        {"unchanged", {K_ENTER}, 0, 0, 99},
        {"Home then 5", {0, SC_HOME, '5', K_ENTER}, 0, 5, 99},
        {"Home then Del is refused", {0, SC_HOME, 0, SC_DEL, K_ENTER}, -1, -777, -888},
        {"End then 8", {0, SC_END, '8', K_ENTER}, 0, 0, 98},
        {"appended option letter", {'i', K_ENTER}, 0, 0, 99},
        {"Esc", {'5', K_ESC}, -1, -777, -888},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptConsole local;
        for (int k : c.keys) {
            local.key(k);
            if (k == K_ENTER || k == K_ESC) break;
        }
        std::snprintf(buf, sizeof buf, "%s", "0-99");
        rmin = -777;
        rmax = -888;
        EXPECT_EQ(getrange("Clear", "", buf, RANGE_LEN, &rmin, &rmax, help_clear_range), c.result);
        EXPECT_EQ(rmin, c.rmin);
        EXPECT_EQ(rmax, c.rmax);
        EXPECT_TRUE(local.keys.empty());
    }
}

// The range field holds 16 characters: a range with option letters and
// blanks fits; a 17th character is dropped and the cursor stays on the last cell.
TEST_F(GetRange, SixteenCharactersFit) {
    std::snprintf(buf, sizeof buf, "%s", "0-99");
    con.type("\b\b\b\b").type("10-20 fp").key(K_ENTER);
    EXPECT_EQ(getrange("List", "", buf, RANGE_LEN, &rmin, &rmax, help_clear_range), 0);
    EXPECT_STREQ(buf, "10-20 fp");
    EXPECT_EQ(rmin, 10);
    EXPECT_EQ(rmax, 20);

    ScriptConsole full;
    std::snprintf(buf, sizeof buf, "%s", "0-99");
    // Four characters plus these 14 make 18, so "m" and "n" do not fit.
    full.type("abcdefghijklmn");
    EXPECT_THROW(getrange("Sort", "", buf, RANGE_LEN, &rmin, &rmax, help_clear_range), ScriptExhausted);
    EXPECT_EQ(screen_line(7), "0-99abcdefghijkl");
    EXPECT_EQ(screen().cx, 17);
}

TEST_F(GetRange, RightPastTheEndThenADigit) {
    std::snprintf(buf, sizeof buf, "%s", "5");
    // The cursor starts after the "5" in column 2, and two Rights take it to column 4. The skipped
    // cells become blanks, which then separate the two numbers.
    con.ext(SC_RIGHT).ext(SC_RIGHT).type("7\r");
    EXPECT_EQ(getrange("Clear", "", buf, RANGE_LEN, &rmin, &rmax, help_clear_range), 0);
    EXPECT_STREQ(buf, "5  7");
    EXPECT_EQ(rmin, 5);
    EXPECT_EQ(rmax, 7);
}

TEST_F(GetRange, PromptUnderTheHeaderAndFieldOnRow7) {
    std::snprintf(buf, sizeof buf, "%s", "0-99");
    // Leftovers of an earlier screen must be gone.
    gotoxy(1, 7);
    // Longer than "0-99", so any part not cleared would show behind the field.
    cputs("stale stale stale");
    // The script ends while editing: look at the screen then.
    EXPECT_THROW(getrange("Reload", "Enter i to ignore Sat #", buf, RANGE_LEN, &rmin, &rmax, help_clear_range),
                 ScriptExhausted);
    EXPECT_EQ(screen_line(3), "Using stnmfile and kepfile as Zenora files");
    EXPECT_EQ(screen_line(5), "");
    EXPECT_EQ(screen_line(6), "Range to Reload. Enter a <esc> to cancel. Enter i to ignore Sat #");
    EXPECT_EQ(screen_line(7), "0-99");
    EXPECT_EQ(screen().cx, 5);
    EXPECT_EQ(screen().cy, 7);
    EXPECT_EQ(screen().cursor, CURSOR_NORMAL);
    EXPECT_EQ(rmin, -777);
}

TEST_F(GetRange, EmptySecondTextAndCursorHiddenAfter) {
    std::snprintf(buf, sizeof buf, "%s", "0-99");
    con.key(K_ENTER);
    EXPECT_EQ(getrange("Clear", "", buf, RANGE_LEN, &rmin, &rmax, help_clear_range), 0);
    // The sentence takes 40 columns; the two blanks after it show that an empty second text adds
    // nothing.
    EXPECT_EQ(screen_text(1, 6, 42), "Range to Clear. Enter a <esc> to cancel.  ");
    EXPECT_EQ(screen().cursor, CURSOR_HIDDEN);
}

}  // namespace
