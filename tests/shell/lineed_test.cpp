/*
 * Drives the line editor without a screen: lineed_start attaches it to a caller's buffer, then
 * lineed_key takes one key at a time and returns whether to go on, ring, show help, accept or
 * cancel. Between calls the state is in the lineed struct: cnt characters of text, the cursor pos,
 * which may lie past the text, and the range from..to of cells to draw again. The buffer is no C
 * string while editing goes on; Enter or Esc writes the terminator. Most tests place the buffer
 * between guard bytes to catch writes outside it.
 */
#include "shell/lineed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/keys.h"

namespace {

constexpr char GUARD = 'Z';

// A buffer of `len` bytes holding `text`, inside guard bytes that no key may touch.
struct Field {
    // Eight guard bytes lie before buf and the rest after it: the largest size used here, 65,
    // leaves 96 - 8 - 65 = 23 behind.
    char bytes[96];
    char* buf = bytes + 8;
    int len;
    // The order matters: guards everywhere, then zeros over the field, then the text. The text is
    // copied without its terminator, so a short one is ended by the zeros.
    Field(const char* text, int size) : len(size) {
        std::memset(bytes, GUARD, sizeof bytes);
        std::memset(buf, 0, static_cast<size_t>(len));
        std::memcpy(buf, text, std::strlen(text));
    }
    bool guards_intact() const {
        for (const char* p = bytes; p < buf; p++) {
            if (*p != GUARD) return false;
        }
        for (const char* p = buf + len; p < bytes + sizeof bytes; p++) {
            if (*p != GUARD) return false;
        }
        return true;
    }
};

TEST(LineEd, StartsAfterTheText) {
    const struct {
        const char* text;
        int len;
        // One byte of len is kept for the terminator, so "abcdefgh" in a field of 6 counts as 5
        // characters.
        int cnt;
    } cases[] = {{"0-99", 6, 4}, {"", 6, 0}, {"abcdefgh", 6, 5}, {"stnmfile", 65, 8}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        Field f(c.text, c.len);
        lineed e;
        lineed_start(&e, f.buf, c.len);
        EXPECT_EQ(e.buf, f.buf);
        EXPECT_EQ(e.max, c.len - 1);
        EXPECT_EQ(e.cnt, c.cnt);
        EXPECT_EQ(e.pos, c.cnt);
        EXPECT_EQ(e.from, 0) << "the whole text is to be drawn";
        EXPECT_EQ(e.to, c.cnt);
    }
}

// One key on a field of size 6 (five characters) with the cursor on a given cell.
TEST(LineEd, KeyTable) {
    // Erasing shifts the tail left and leaves a blank in the buffer after the text, so that
    // drawing from..to also wipes the old last character: Backspace at 2 in "0-99" gives "099" and
    // draws "99 " from cell 1. Typing past the end first fills the gap with blanks: '7' at cell 3
    // after "5" gives "5  7". At cell 5 the blanks still go in, but the character is dropped,
    // because five characters are the limit.
    const struct {
        const char* what;
        const char* text;
        int pos;
        Key key;
        int result;
        const char* after;  // the text's cnt characters
        // Home, Left, Right and End move without drawing. Right may go past the text up to cell 5,
        // while End stops on the last character, not after it.
        int pos_after;
        int from;           // the first cell to draw again, when any
        const char* drawn;  // the cells to draw again, from the buffer
    } cases[] = {
        {"Enter", "0-99", 4, char_key(K_ENTER), LE_ACCEPT, "0-99", 4, 0, ""},
        {"Esc", "0-99", 1, char_key(K_ESC), LE_CANCEL, "0-99", 1, 0, ""},
        {"Backspace at cell 0", "0-99", 0, char_key(K_BS), LE_CONTINUE, "0-99", 0, 0, ""},
        {"Backspace at the end", "0-99", 4, char_key(K_BS), LE_CONTINUE, "0-9", 3, 3, " "},
        {"Backspace inside", "0-99", 2, char_key(K_BS), LE_CONTINUE, "099", 1, 1, "99 "},
        {"127 erases like Backspace", "0-99", 2, char_key(K_DEL127), LE_CONTINUE, "099", 1, 1, "99 "},
        {"Backspace past the end only moves", "5", 3, char_key(K_BS), LE_CONTINUE, "5", 2, 0, ""},
        {"Backspace just after the end", "5", 1, char_key(K_BS), LE_CONTINUE, "", 0, 0, " "},
        {"character appended", "0-99", 4, char_key('i'), LE_CONTINUE, "0-99i", 5, 4, "i"},
        {"character overtypes", "0-99", 0, char_key('5'), LE_CONTINUE, "5-99", 1, 0, "5"},
        {"character into a full field is dropped", "0-99i", 5, char_key('j'), LE_CONTINUE, "0-99i", 5, 0, ""},
        {"overtype on the last cell of a full field", "0-99i", 4, char_key('j'), LE_CONTINUE, "0-99j", 5, 4, "j"},
        {"character past the end fills blanks", "5", 3, char_key('7'), LE_CONTINUE, "5  7", 4, 1, "  7"},
        {"character on the last cell past the end", "5", 5, char_key('x'), LE_CONTINUE, "5    ", 5, 1, "    "},
        {"a control character rings", "0-99", 4, char_key(7), LE_BELL, "0-99", 4, 0, ""},
        {"Tab rings", "0-99", 1, char_key('\t'), LE_BELL, "0-99", 1, 0, ""},
        {"'?' is text", "0-99", 4, char_key('?'), LE_CONTINUE, "0-99?", 5, 4, "?"},
        {"Ctrl-U empties the field", "0-99", 2, char_key(K_CTRL_U), LE_CONTINUE, "", 0, 0, "    "},
        {"Ctrl-U past the end", "5", 3, char_key(K_CTRL_U), LE_CONTINUE, "", 0, 0, " "},
        {"Ctrl-U on an empty field", "", 0, char_key(K_CTRL_U), LE_CONTINUE, "", 0, 0, ""},
        {"Home", "0-99", 3, scan_key(SC_HOME), LE_CONTINUE, "0-99", 0, 0, ""},
        {"Left", "0-99", 2, scan_key(SC_LEFT), LE_CONTINUE, "0-99", 1, 0, ""},
        {"Left at cell 0", "0-99", 0, scan_key(SC_LEFT), LE_CONTINUE, "0-99", 0, 0, ""},
        {"Right past the end", "0-99", 4, scan_key(SC_RIGHT), LE_CONTINUE, "0-99", 5, 0, ""},
        {"Right on the last cell", "0-99", 5, scan_key(SC_RIGHT), LE_CONTINUE, "0-99", 5, 0, ""},
        {"End on the last character", "0-99", 0, scan_key(SC_END), LE_CONTINUE, "0-99", 3, 0, ""},
        {"End of an empty text", "", 0, scan_key(SC_END), LE_CONTINUE, "", 0, 0, ""},
        {"Del inside", "0-99", 1, scan_key(SC_DEL), LE_CONTINUE, "099", 1, 1, "99 "},
        {"Del on the last character", "0-99", 3, scan_key(SC_DEL), LE_CONTINUE, "0-9", 3, 3, " "},
        {"Del at the end", "0-99", 4, scan_key(SC_DEL), LE_CONTINUE, "0-99", 4, 0, ""},
        {"Del past the end", "5", 2, scan_key(SC_DEL), LE_CONTINUE, "5", 2, 0, ""},
        {"Up rings", "0-99", 2, scan_key(SC_UP), LE_BELL, "0-99", 2, 0, ""},
        {"PgUp rings", "0-99", 2, scan_key(SC_PGUP), LE_BELL, "0-99", 2, 0, ""},
        {"Down rings", "0-99", 2, scan_key(SC_DOWN), LE_BELL, "0-99", 2, 0, ""},
        {"PgDn rings", "0-99", 2, scan_key(SC_PGDN), LE_BELL, "0-99", 2, 0, ""},
        {"Ins rings", "0-99", 2, scan_key(SC_INS), LE_BELL, "0-99", 2, 0, ""},
        {"F1 asks for help", "0-99", 2, scan_key(SC_F1), LE_HELP, "0-99", 2, 0, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Field f(c.text, 6);
        lineed e;
        lineed_start(&e, f.buf, 6);
        // lineed_start puts the cursor after the text, so the case's own cell is set by hand; some
        // cases need one beyond cnt.
        e.pos = c.pos;
        EXPECT_EQ(lineed_key(&e, c.key), c.result);
        EXPECT_EQ(e.cnt, static_cast<int>(std::strlen(c.after)));
        // Compared by cnt, not as a C string, since blanks from an erase may follow the text until
        // a terminator is written.
        EXPECT_EQ(std::string(f.buf, static_cast<size_t>(e.cnt)), c.after);
        EXPECT_EQ(e.pos, c.pos_after);
        // Must stop the test here: with from above to, the length below would turn into a huge
        // size_t.
        ASSERT_LE(e.from, e.to);
        EXPECT_EQ(std::string(f.buf + e.from, static_cast<size_t>(e.to - e.from)), c.drawn);
        // An empty range draws nothing, so where it starts is left open.
        if (*c.drawn) {
            EXPECT_EQ(e.from, c.from);
        }
        EXPECT_TRUE(f.guards_intact());
    }
}

TEST(LineEd, EnterAndEscTerminateAfterTheTextOnly) {
    for (int end : {K_ENTER, K_ESC}) {
        SCOPED_TRACE(end);
        Field f("0-99", 6);
        // Byte 5 lies beyond the text and its terminator, and has to survive; clearing the whole
        // rest of the field would lose it.
        f.buf[5] = 'Q';  // the caller's byte after the text
        lineed e;
        lineed_start(&e, f.buf, 6);
        lineed_key(&e, char_key(K_BS));
        lineed_key(&e, char_key(end));
        // The explicit length 6 keeps the zeros in the comparison. Backspace left a blank in cell
        // 3, which the terminator replaces; cell 4 is still zero from the setup.
        EXPECT_EQ(std::string(f.buf, 6), std::string("0-9\0\0Q", 6));
        EXPECT_TRUE(f.guards_intact());
    }
}

// Every control character: the editing keys do their work, every other one
// rings and leaves the text and the cursor as they were.
TEST(LineEd, ControlCharactersNeverGoIntoTheText) {
    for (int key = 1; key < ' '; key++) {
        SCOPED_TRACE(key);
        Field f("ab", 6);
        lineed e;
        lineed_start(&e, f.buf, 6);
        // The expectation for a key not named in the switch. Giving another control character a
        // meaning in lineed_key needs a case here too.
        int want = LE_BELL;
        std::string text = "ab";
        int pos = 2;
        switch (key) {
        case K_BS: want = LE_CONTINUE, text = "a", pos = 1; break;
        case K_ENTER: want = LE_ACCEPT; break;
        case K_ESC: want = LE_CANCEL; break;
        case K_CTRL_U: want = LE_CONTINUE, text = "", pos = 0; break;
        }
        EXPECT_EQ(lineed_key(&e, char_key(key)), want);
        EXPECT_EQ(std::string(f.buf, static_cast<size_t>(e.cnt)), text);
        EXPECT_EQ(e.pos, pos);
        EXPECT_TRUE(f.guards_intact());
    }
}

// A prefilled name is replaced quickly: Ctrl-U, then the new name.
TEST(LineEd, CtrlUThenTypingReplacesTheText) {
    Field f("stnmfile", 65);
    lineed e;
    lineed_start(&e, f.buf, 65);
    // Moves the cursor off the end, to cell 7, so that Ctrl-U is seen to clear the characters on
    // both sides of it.
    lineed_key(&e, scan_key(SC_LEFT));
    EXPECT_EQ(lineed_key(&e, char_key(K_CTRL_U)), LE_CONTINUE);
    EXPECT_EQ(e.from, 0);
    EXPECT_EQ(e.to, 8) << "the eight cells the name held are drawn blank";
    for (char c : std::string("sn2")) lineed_key(&e, char_key(c));
    EXPECT_EQ(lineed_key(&e, char_key(K_ENTER)), LE_ACCEPT);
    // Ctrl-U left blanks in the cells behind "sn2"; the text ends properly because Enter put its
    // terminator in cell 3.
    EXPECT_STREQ(f.buf, "sn2");
    EXPECT_TRUE(f.guards_intact());
}

// Size 3 leaves room for two characters. 'c', 'd' and 'e' are dropped without a bell, and Right
// cannot pass cell 2, so the terminator's byte is still zero before Enter.
TEST(LineEd, FullFieldNeverWritesPastTheText) {
    Field f("", 3);
    lineed e;
    lineed_start(&e, f.buf, 3);
    for (Key k : {char_key('a'), char_key('b'), char_key('c'), char_key('d'), scan_key(SC_RIGHT), char_key('e')})
        EXPECT_EQ(lineed_key(&e, k), LE_CONTINUE);
    EXPECT_EQ(e.cnt, 2);
    EXPECT_EQ(e.pos, 2);
    EXPECT_EQ(f.buf[2], '\0');
    EXPECT_EQ(lineed_key(&e, char_key(K_ENTER)), LE_ACCEPT);
    EXPECT_STREQ(f.buf, "ab");
    EXPECT_TRUE(f.guards_intact());
}

}  // namespace
