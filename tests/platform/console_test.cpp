#include <gtest/gtest.h>

#include <string>

#include "support/script_console.h"

namespace {

TEST(Console, AttributeOperations) {
    ScriptConsole con;
    const struct {
        int start;
        void (*op)();
        int expect;
    } cases[] = {
        {7, highvideo, 15}, {15, lowvideo, 7}, {112, highvideo, 120},
        {0x17, [] { textcolor(143); }, 0x9F}, {143, [] { textcolor(7); }, 7}, {0x70, [] { textcolor(15); }, 0x7F},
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
    EXPECT_EQ(screen_text(79, 3, 2), "xy");
    EXPECT_EQ(screen_text(1, 4, 1), "z");
    // A text that ends before the last cell does not scroll.
    gotoxy(1, 25);
    cputs(std::string(79, 'e').c_str());
    EXPECT_EQ(screen_line(1), "ab");
    // A line feed on row 25 scrolls.
    cputs("\r\n");
    EXPECT_EQ(screen_line(1), "cd");
    EXPECT_EQ(screen_line(24), std::string(79, 'e'));
    EXPECT_EQ(screen_line(25), "");
}

TEST(Console, ControlBytesNeverReachTheScreen) {
    ScriptConsole con;
    textattr(15);
    cputs("a\x1b[2Jb\x7f\xc3\xa9\x07");
    EXPECT_EQ(screen_line(1), "a?[2Jb???");
    EXPECT_EQ(con.bells, 1);
    EXPECT_EQ(screen_attr_at(2, 1), 15);
}

TEST(Console, ClearsUseTheCurrentAttribute) {
    ScriptConsole con;
    cputs("hello world");
    textattr(112);
    gotoxy(6, 1);
    clreol();
    EXPECT_EQ(screen_line(1), "hello");
    EXPECT_EQ(screen_attr_at(80, 1), 112);
    EXPECT_EQ(screen_attr_at(5, 1), 7);
    EXPECT_EQ(screen().cx, 6);
    clrscr();
    EXPECT_EQ(screen_attr_at(40, 12), 112);
    EXPECT_EQ(screen().cx, 1);
    EXPECT_EQ(screen().cy, 1);
}

TEST(Console, KeysComeFromTheScript) {
    ScriptConsole con;
    con.type("a").ext(72);
    EXPECT_TRUE(kbhit());
    EXPECT_EQ(getkey(), 'a');
    EXPECT_EQ(getkey(), 0);
    EXPECT_EQ(getkey(), 72);
    EXPECT_FALSE(kbhit());
    EXPECT_THROW(getkey(), ScriptExhausted);
}

TEST(Console, KeyReadWithoutBackendIsAFault) {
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
        EXPECT_EQ(console_backend(), &outer);
        EXPECT_EQ(getkey(), 'o');
    }
    EXPECT_EQ(console_backend(), nullptr);
}

TEST(Console, TestConsoleKeepsTheScreenOfEveryRead) {
    ScriptConsole con;
    con.type("ab");
    std::string seen;
    con.before_read = [&](int k) {
        seen += static_cast<char>(k);
        putch('*');
    };
    cputs("1");
    getkey();
    cputs("2");
    getkey();
    EXPECT_THROW(getkey(), ScriptExhausted);
    EXPECT_EQ(seen, "ab");
    ASSERT_EQ(con.snaps.size(), 3u);
    EXPECT_EQ(snap_line(con.snaps[0], 1), "1*");
    EXPECT_EQ(snap_line(con.snaps[1], 1), "1*2*");
    EXPECT_EQ(snap_line(con.snaps[2], 1), "1*2*");
    EXPECT_EQ(con.reads, 2);
}

}  // namespace
