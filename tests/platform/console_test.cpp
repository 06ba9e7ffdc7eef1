/*
 * Exercises the console layer on a scripted backend: attributes, text output, clears, the rows
 * below the 25-row model, and key reads. A ScriptConsole is the backend for as long as it lives;
 * output changes the model that screen() returns, and the tests read it back by column and row,
 * both counted from 1. Several tests build on the cursor position and the rows left by their
 * earlier steps, so those steps cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/script_console.h"

namespace {

TEST(Console, AttributeOperations) {
    ScriptConsole con;
    // The attribute byte has the foreground in bits 0 to 3, the background in bits 4 to 6 and
    // blink in bit 7. highvideo sets bit 3 (112 + 8 = 120). textcolor replaces foreground and
    // blink but keeps the background, so 143 (0x8F) over 0x17 gives 0x9F.
    const struct {
        int start;
        void (*op)();
        int expect;
    } cases[] = {
        {7, highvideo, 15},
        {15, lowvideo, 7},
        {112, highvideo, 120},
        {0x17, [] { textcolor(143); }, 0x9F},
        {143, [] { textcolor(7); }, 7},
        {0x70, [] { textcolor(15); }, 0x7F},
    };
    for (auto& c : cases) {
        textattr(c.start);
        c.op();
        EXPECT_EQ(screen().attr, c.expect) << c.start;
    }
}

TEST(Console, OutputMovesWrapsAndScrolls) {
    ScriptConsole con;
    cputs("ab\r\ncd");
    EXPECT_EQ(screen_line(1), "ab");
    EXPECT_EQ(screen_line(2), "cd");
    EXPECT_EQ(screen().cx, 3);
    gotoxy(79, 3);
    cputs("xyz");
    // x and y take columns 79 and 80, and z wraps to the next row.
    EXPECT_EQ(screen_text(79, 3, 2), "xy");
    EXPECT_EQ(screen_text(1, 4, 1), "z");
    // A text that ends before the last cell does not scroll.
    gotoxy(1, 25);
    cputs(std::string(79, 'e').c_str());
    EXPECT_EQ(screen_line(1), "ab");
    // A line feed on row 25 scrolls.
    cputs("\r\n");
    // The scroll pushed ab off the top and moved each row up by one.
    EXPECT_EQ(screen_line(1), "cd");
    EXPECT_EQ(screen_line(24), std::string(79, 'e'));
    EXPECT_EQ(screen_line(25), "");
}

// Cut output drops what passes column 80 up to the next carriage return or
// line feed; plain output after it goes on at the next row as before.
TEST(Console, CutOutputNeverWraps) {
    ScriptConsole con;
    gotoxy(75, 3);
    // Columns 75 to 80 hold abcdef; gh|42 is dropped, and the carriage return ends the dropping.
    cprintf_cut("%s|%d\r\nnext", "abcdefgh", 42);
    EXPECT_EQ(screen_text(75, 3, 6), "abcdef");
    EXPECT_EQ(screen_line(4), "next");
    gotoxy(1, 6);
    cputs_cut(std::string(85, 'x').c_str());
    // The dropping outlasts the call that began it: five x's were lost, and this text is lost too.
    cputs_cut("still row 6");
    EXPECT_EQ(screen_line(6), std::string(80, 'x'));
    EXPECT_EQ(screen_line(7), "");
    // A line feed keeps dropping until a carriage return comes.
    cputs_cut("\nlost\rkept");
    EXPECT_EQ(screen_line(7), "kept");
    // Plain output from the end of a filled row starts the next one.
    gotoxy(1, 9);
    cputs_cut(std::string(80, 'y').c_str());
    cputs("z");
    EXPECT_EQ(screen_line(9), std::string(80, 'y'));
    EXPECT_EQ(screen_line(10), "z");
    // Filling row 25 does not scroll.
    gotoxy(1, 25);
    cputs_cut(std::string(90, 'e').c_str());
    EXPECT_EQ(screen_line(25), std::string(80, 'e'));
    // Had row 25 scrolled, this text would now be on row 3.
    EXPECT_EQ(screen_line(4), "next");
    // A move ends the dropping.
    gotoxy(3, 12);
    cputs_cut("moved");
    EXPECT_EQ(screen_line(12), "  moved");
}

TEST(Console, ShortTerminalShowsRowsFrom1UnlessAsked) {
    ScriptConsole con;
    EXPECT_EQ(screen().short_top, 1);
    screen_short_top(2);
    EXPECT_EQ(screen().short_top, 2);
    screen_reset();
    EXPECT_EQ(screen().short_top, 1);
}

TEST(Console, ControlBytesNeverReachTheScreen) {
    ScriptConsole con;
    textattr(15);
    cputs("a\x1b[2Jb\x7f\xc3\xa9\x07");
    // Escape, 0x7F and the two high bytes become one '?' each, while 0x07 rings the bell and takes
    // no cell.
    EXPECT_EQ(screen_line(1), "a?[2Jb???");
    EXPECT_EQ(con.bells, 1);
    EXPECT_EQ(screen_attr_at(2, 1), 15);
}

// Rows below the model: cut at column 80, control bytes replaced, the rows
// skipped blank, the model untouched; the backend tells the rows.
TEST(Console, RowsBelowTheModel) {
    ScriptConsole con;
    EXPECT_EQ(console_rows(), SCR_ROWS);
    con.term_rows = 40;
    EXPECT_EQ(console_rows(), 40);
    const ScreenModel before = screen();
    // Starting at the third row leaves two rows skipped. The text has 9 + 90 = 99 characters, so
    // 19 are cut. Unlike in cputs, 0x07 becomes a '?' here.
    below_put(SCR_ROWS + 3, 112, ("a\x1b[2Jb\x7f\xc3\x07" + std::string(90, 'x')).c_str());
    EXPECT_EQ(below_rows(), 3);
    const Cell* row = below_row(SCR_ROWS + 3);
    ASSERT_NE(row, nullptr);
    std::string text;
    for (int c = 0; c < SCR_COLS; c++) text += static_cast<char>(row[c].ch);
    EXPECT_EQ(text, "a?[2Jb???" + std::string(SCR_COLS - 9, 'x'));
    EXPECT_EQ(row[SCR_COLS - 1].attr, 112);
    for (int r : {SCR_ROWS + 1, SCR_ROWS + 2}) {
        ASSERT_NE(below_row(r), nullptr);
        EXPECT_EQ(below_row(r)[0].ch, ' ');
        EXPECT_EQ(below_row(r)[SCR_COLS - 1].attr, 7);
    }
    // An empty text still gives the row its attribute, and writing a row above the last one leaves
    // the count at 3.
    below_put(SCR_ROWS + 1, 15, "");
    EXPECT_EQ(below_row(SCR_ROWS + 1)[0].attr, 15);
    EXPECT_EQ(below_rows(), 3);
    EXPECT_EQ(below_row(SCR_ROWS + 4), nullptr);
    EXPECT_EQ(below_row(SCR_ROWS), nullptr);
    // Row SCR_ROWS belongs to the model and the next call is one past the limit, so neither may
    // change the count.
    below_put(SCR_ROWS, 15, "ignored");
    below_put(SCR_ROWS + BELOW_MAX + 1, 15, "ignored");
    EXPECT_EQ(below_rows(), 3);
    EXPECT_EQ(std::memcmp(&before.cells, &screen().cells, sizeof before.cells), 0);
    below_clear();
    EXPECT_EQ(below_rows(), 0);
    EXPECT_EQ(below_row(SCR_ROWS + 1), nullptr);
}

TEST(Console, ClearsUseTheCurrentAttribute) {
    ScriptConsole con;
    cputs("hello world");
    textattr(112);
    gotoxy(6, 1);
    clreol();
    EXPECT_EQ(screen_line(1), "hello");
    EXPECT_EQ(screen_attr_at(80, 1), 112);
    // Clearing starts at the cursor, column 6, so column 5 keeps its attribute.
    EXPECT_EQ(screen_attr_at(5, 1), 7);
    EXPECT_EQ(screen().cx, 6);
    clrscr();
    EXPECT_EQ(screen_attr_at(40, 12), 112);
    EXPECT_EQ(screen().cx, 1);
    EXPECT_EQ(screen().cy, 1);
}

TEST(Console, KeysComeFromTheScript) {
    ScriptConsole con;
    // An extended key takes two reads, 0 and then its code. A read past the end of the script
    // throws instead of waiting, so a script that is too short cannot hang a test.
    con.type("a").ext(72);
    EXPECT_TRUE(kbhit());
    EXPECT_EQ(getkey(), 'a');
    EXPECT_EQ(getkey(), 0);
    EXPECT_EQ(getkey(), 72);
    EXPECT_FALSE(kbhit());
    EXPECT_THROW(getkey(), ScriptExhausted);
}

TEST(Console, KeyReadWithoutBackendIsAFault) {
    // The fault depends on there being no backend, so this stops the test if one is still
    // installed.
    ASSERT_EQ(console_backend(), nullptr);
    EXPECT_DEATH(getkey(), "key read with no console backend");
}

TEST(Console, TestConsoleGivesBackTheBackendBeforeIt) {
    {
        ScriptConsole outer;
        outer.type("o");
        {
            ScriptConsole inner;
            inner.type("i");
            EXPECT_EQ(getkey(), 'i');
        }
        // Consoles nest like a stack: the end of inner brings outer back with its own key still
        // unread.
        EXPECT_EQ(console_backend(), &outer);
        EXPECT_EQ(getkey(), 'o');
    }
    EXPECT_EQ(console_backend(), nullptr);
}

TEST(Console, TestConsoleKeepsTheScreenOfEveryRead) {
    ScriptConsole con;
    con.type("ab");
    std::string seen;
    // The hook gets the key and runs before the snapshot is taken, so its '*' shows in the
    // snapshot of the same read.
    con.before_read = [&](int k) {
        seen += static_cast<char>(k);
        putch('*');
    };
    cputs("1");
    getkey();
    cputs("2");
    getkey();
    // The read that finds no key still leaves a snapshot, but neither calls the hook nor counts in
    // reads: three snapshots, two reads.
    EXPECT_THROW(getkey(), ScriptExhausted);
    EXPECT_EQ(seen, "ab");
    ASSERT_EQ(con.snaps.size(), 3u);
    EXPECT_EQ(snap_line(con.snaps[0], 1), "1*");
    EXPECT_EQ(snap_line(con.snaps[1], 1), "1*2*");
    EXPECT_EQ(snap_line(con.snaps[2], 1), "1*2*");
    EXPECT_EQ(con.reads, 2);
}

}  // namespace
