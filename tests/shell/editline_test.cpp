/*
 * Scripted keys drive editline on a simulated screen, and the tests check its result, the text
 * buffer, parmcnt, the bells and the cells shown. The field starts wherever the cursor stands, so
 * gotoxy comes before each call. Enter ends the edit with 0 and Esc with 1, and both keep the text
 * as edited. A script that runs out before either key throws ScriptExhausted, which the tests use
 * to look at the screen in the middle of an edit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "shell/editline.h"
#include "shell/help.h"
#include "support/harness.h"
#include "support/help_check.h"
#include "support/script_console.h"

namespace {

// An extended key in a key list: 0 and then the scan code.
constexpr int X(int scan) { return 1000 + scan; }

// Numbers from 1000 up were made by X() and are sent as extended keys with the 1000 taken off;
// smaller ones go in as plain characters, control codes included.
void feed(ScriptConsole& con, const std::vector<int>& keys) {
    for (int k : keys) {
        if (k >= 1000) {
            con.ext(k - 1000);
        } else {
            con.key(k);
        }
    }
}

class EditLine : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        // Starting with a hidden cursor means that a visible one during the edit was switched on
        // by editline.
        setcursortype(CURSOR_HIDDEN);
    }
    char text[81];
    ScriptConsole con;
};

// Typing overwrites the character under the cursor, and a character that finds the field full is
// dropped without a bell. In "Right stops at the last cell", End goes to cell 3, three Rights
// reach cell 5 and stay there, and Left returns to 4, where x is stored. In "typing on the last
// cell past the end" the x is dropped, yet the gap is still filled, which leaves "5" and four
// blanks.
TEST_F(EditLine, KeysChangeTheText) {
    const struct {
        const char* what;
        const char* initial;
        // Size of the field with its terminator: 6 leaves room for five characters, and the cursor
        // can still stand on the sixth cell.
        int len;
        std::vector<int> keys;
        int result;
        const char* text;
        int bells;
    } cases[] = {
        {"appended letter", "0-99", 6, {'i', 13}, 0, "0-99i", 0},
        {"sixth character dropped", "0-99", 6, {'i', 'j', 13}, 0, "0-99i", 0},
        {"dropped, then Left and overtype", "0-99", 6, {'i', 'j', X(SC_LEFT), 'z', 13}, 0, "0-99z", 0},
        {"Home then 5", "0-99", 6, {X(SC_HOME), '5', 13}, 0, "5-99", 0},
        {"Home then Del", "0-99", 6, {X(SC_HOME), X(SC_DEL), 13}, 0, "-99", 0},
        {"End then 8", "0-99", 6, {X(SC_END), '8', 13}, 0, "0-98", 0},
        {"overtype inside", "0-99", 6, {X(SC_HOME), '1', '2', 13}, 0, "1299", 0},
        {"Backspace at cell 0", "0-99", 6, {X(SC_HOME), 8, 'x', 13}, 0, "x-99", 0},
        {"Left at cell 0", "0-99", 6, {X(SC_HOME), X(SC_LEFT), 'x', 13}, 0, "x-99", 0},
        {"Right stops at the last cell",
         "0-99",
         6,
         {X(SC_END), X(SC_RIGHT), X(SC_RIGHT), X(SC_RIGHT), X(SC_LEFT), 'x', 13},
         0,
         "0-99x",
         0},
        {"Backspace at the end", "0-99", 6, {8, 13}, 0, "0-9", 0},
        {"Backspace inside", "0-99", 6, {X(SC_LEFT), 8, 13}, 0, "0-9", 0},
        {"127 erases like Backspace", "0-99", 6, {X(SC_LEFT), X(SC_LEFT), 127, 13}, 0, "099", 0},
        {"Del inside", "0-99", 6, {X(SC_HOME), X(SC_RIGHT), X(SC_DEL), 13}, 0, "099", 0},
        {"Del at the end does nothing", "0-99", 6, {X(SC_DEL), 13}, 0, "0-99", 0},
        {"keys that mean nothing ring",
         "0-99",
         6,
         {X(SC_UP), X(SC_PGUP), X(SC_DOWN), X(SC_PGDN), X(SC_INS), 13},
         0,
         "0-99",
         5},
        {"emptied text, End, then a digit", "0-99", 6, {8, 8, 8, 8, 8, X(SC_END), '7', 13}, 0, "7", 0},
        {"Esc keeps the edited text", "0-99", 6, {'1', '2', 27}, 1, "0-991", 0},
        {"typing past the end fills blanks", "5", 6, {X(SC_RIGHT), X(SC_RIGHT), '7', 13}, 0, "5  7", 0},
        {"Backspace past the end only moves", "5", 6, {X(SC_RIGHT), X(SC_RIGHT), 8, 'x', 13}, 0, "5 x", 0},
        {"Del past the end does nothing", "5", 6, {X(SC_RIGHT), X(SC_DEL), 13}, 0, "5", 0},
        {"typing on the last cell past the end",
         "5",
         6,
         {X(SC_RIGHT), X(SC_RIGHT), X(SC_RIGHT), X(SC_RIGHT), 'x', 13},
         0,
         "5    ",
         0},
        {"the bell character rings and types nothing", "", 6, {7, '1', 13}, 0, "1", 1},
        {"Tab rings and types nothing", "ab", 65, {'\t', 'c', 13}, 0, "abc", 1},
        {"Ctrl-U empties the field", "stnmfile", 65, {21, 'k', 'e', 'p', 13}, 0, "kep", 0},
        {"Ctrl-U with the cursor inside", "0-99", 6, {X(SC_HOME), X(SC_RIGHT), 21, '5', 13}, 0, "5", 0},
        {"Ctrl-U, then Esc", "0-99", 6, {21, 27}, 1, "", 0},
        {"an unknown key rings and types nothing", "0-99", 6, {X(SC_UNKNOWN), 'i', 13}, 0, "0-99i", 1},
        {"SORT size holds six", "0-99", 7, {'r', 'q', 'z', 13}, 0, "0-99rq", 0},
        {"file-name size", "stnmfile", 65, {8, 8, 8, 8, 'x', 13}, 0, "stnmx", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A console for each case starts with no keys and no bells, so nothing carries over from
        // the case before.
        ScriptConsole local;
        std::snprintf(text, sizeof text, "%s", c.initial);
        feed(local, c.keys);
        gotoxy(1, 7);
        EXPECT_EQ(editline(text, c.len, help_clear_range), c.result);
        EXPECT_STREQ(text, c.text);
        // editline also leaves the length of the final text in parmcnt, after Esc as well as after
        // Enter.
        EXPECT_EQ(parmcnt, static_cast<int>(std::strlen(c.text)));
        EXPECT_EQ(local.bells, c.bells);
        // The whole script must have been read: a key left over would mean that the edit ended too
        // early.
        EXPECT_TRUE(local.keys.empty());
    }
}

// Two cursor rules show here: the edit starts on the cell after the text, cell 4 for "0-99", while
// End goes to the last character, cell 3. Right may go past the text without changing what is
// shown.
TEST_F(EditLine, ScreenFollowsTheBuffer) {
    const struct {
        const char* what;
        std::vector<int> keys;
        // Cell 6 lies just outside a field of size 6 and has to stay blank.
        const char* shown;  // cells 0 to 6 of the field
        int cell;           // cursor cell while editing
    } cases[] = {
        {"start: cursor after the text", {}, "0-99   ", 4},
        {"appended", {'i'}, "0-99i  ", 5},
        {"full field drops and keeps the cursor on the last cell", {'i', 'j'}, "0-99i  ", 5},
        {"Home", {X(SC_HOME)}, "0-99   ", 0},
        {"End on the last character", {X(SC_END)}, "0-99   ", 3},
        {"Backspace blanks the freed cell", {X(SC_LEFT), 8}, "0-9    ", 2},
        {"Del moves the tail", {X(SC_HOME), X(SC_DEL)}, "-99    ", 0},
        {"emptied text and End", {8, 8, 8, 8, X(SC_END)}, "       ", 0},
        {"Right past the end", {X(SC_RIGHT)}, "0-99   ", 5},
        {"a control character rings and changes nothing", {X(SC_HOME), 1}, "0-99   ", 0},
        {"Ctrl-U blanks the field", {X(SC_LEFT), 21}, "       ", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptConsole local;
        std::snprintf(text, sizeof text, "%s", "0-99");
        feed(local, c.keys);
        gotoxy(1, 7);
        // The script ends while the line is being edited: the screen shows that moment.
        EXPECT_THROW(editline(text, 6, help_clear_range), ScriptExhausted);
        EXPECT_EQ(screen_text(1, 7, 7), c.shown);
        // Cells count from 0 and screen columns from 1, and the field begins in column 1.
        EXPECT_EQ(screen().cx, 1 + c.cell);
        EXPECT_EQ(screen().cy, 7);
        EXPECT_EQ(screen().cursor, CURSOR_NORMAL);
    }
}

// A control byte of a prefilled text (a name from the command line) is drawn
// as a stand-in, one cell wide.
TEST_F(EditLine, ControlByteOfTheTextShowsAsAStandIn) {
    std::snprintf(text, sizeof text, "%s", "a\tb");
    gotoxy(1, 7);
    EXPECT_THROW(editline(text, 65, help_file_name), ScriptExhausted);
    EXPECT_EQ(screen_text(1, 7, 4), "a?b ");
    // Three characters take columns 1 to 3, so the cursor waits in column 4; a tab drawn at its
    // full width would have pushed it further.
    EXPECT_EQ(screen().cx, 4);
}

// F1 shows the field's help in place of the screen; the key that leaves help
// is taken, and the field is as it was: text, cursor cell, cursor shown.
// '?' is a character of the text.
TEST_F(EditLine, F1ShowsHelpAndComesBack) {
    std::snprintf(text, sizeof text, "%s", "0-9");
    // The x leaves the help page and must not reach the text, which ends as "0-9?".
    con.type("?").ext(SC_F1).type("x").key(K_ENTER);
    gotoxy(1, 7);
    EXPECT_EQ(editline(text, 6, help_clear_range), 0);
    EXPECT_STREQ(text, "0-9?");
    EXPECT_EQ(con.bells, 0);
    // One snapshot is taken for each key read, before the key takes effect. Number 2 therefore
    // shows the field just before help opens, number 3 the help page, and number 4 the field again
    // as Enter is read.
    ASSERT_EQ(con.snaps.size(), 5u);  // ?, the two reads of F1, the key that leaves help, Enter
    EXPECT_FALSE(shows_help(con.snaps[1], help_clear_range));
    EXPECT_TRUE(shows_help(con.snaps[3], help_clear_range)) << snap_line(con.snaps[3], 1);
    EXPECT_EQ(con.snaps[3].cursor, CURSOR_HIDDEN);
    EXPECT_TRUE(same_screen(con.snaps[4], con.snaps[2]));
    EXPECT_EQ(con.snaps[4].cursor, CURSOR_NORMAL);
}

TEST_F(EditLine, FieldStartsAtTheCursor) {
    std::snprintf(text, sizeof text, "%s", "abc");
    con.ext(SC_HOME).type("X");
    gotoxy(30, 12);
    EXPECT_THROW(editline(text, 10, help_clear_range), ScriptExhausted);
    // The text is read from column 29, one to the left of the field, to show that nothing is drawn
    // ahead of it. Home and X replace the a and leave the cursor in column 31.
    EXPECT_EQ(screen_text(29, 12, 5), " Xbc ");
    EXPECT_EQ(screen().cx, 31);
    EXPECT_EQ(screen().cy, 12);
}

// The cursor is visible while the field is edited, so finding it hidden here shows that both ways
// out switch it off.
TEST_F(EditLine, CursorHiddenAfterEnterAndEsc) {
    for (int end : {13, 27}) {
        ScriptConsole local;
        setcursortype(CURSOR_HIDDEN);
        std::snprintf(text, sizeof text, "%s", "0-99");
        local.key(end);
        gotoxy(1, 7);
        EXPECT_EQ(editline(text, 6, help_clear_range), end == 27 ? 1 : 0);
        EXPECT_EQ(screen().cursor, CURSOR_HIDDEN);
    }
}

TEST_F(EditLine, TerminatesAfterTheTextOnly) {
    // Bytes after the terminator are the caller's; only the text and one zero are written.
    std::memset(text, 'Z', sizeof text);
    // Five bytes take in the terminator, so the Z bytes begin at index 5.
    std::memcpy(text, "0-99", 5);
    con.type("\b\r");
    gotoxy(1, 7);
    EXPECT_EQ(editline(text, 6, help_clear_range), 0);
    // Backspace puts a zero at index 3, index 4 keeps the old terminator, and the Z at index 5 is
    // untouched. Clearing the rest of the field would overwrite that Z.
    EXPECT_EQ(std::string(text, 6), std::string("0-9\0\0Z", 6));
}

TEST_F(EditLine, BlankFillWhenPastEndOverStaleBytes) {
    // Whatever follows the terminator, a character typed past the end never
    // leaves a zero or a stale byte inside the text.
    std::memset(text, 0, sizeof text);
    text[0] = '3';
    // The text is "3", with a stale Q behind its terminator. Three Rights move from cell 1 to cell
    // 4, and typing 9 there must turn cells 1 to 3 into blanks: a zero left in cell 1 would end
    // the text after the 3, and the Q would show in cell 2.
    text[2] = 'Q';
    feed(con, {X(SC_RIGHT), X(SC_RIGHT), X(SC_RIGHT), '9', 13});
    gotoxy(1, 7);
    EXPECT_EQ(editline(text, 6, help_clear_range), 0);
    EXPECT_STREQ(text, "3   9");
    EXPECT_EQ(screen_text(1, 7, 6), "3   9 ");
}

}  // namespace
