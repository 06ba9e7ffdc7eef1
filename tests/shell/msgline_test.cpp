#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "shell/msgline.h"

namespace {

std::string row_text(int row) {
    char text[SCR_COLS + 1];
    screen_row_text(row, text, sizeof text);
    std::string s(text);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(MessageLine, ReplacesTheRow) {
    screen_reset();
    gotoxy(1, MSG_ROW);
    cputs("an older and much longer message on the row");
    gotoxy(30, 3);
    textattr(15);
    msgline(MSG_ROW, "Cannot Open file: %s", "keps.txt");
    EXPECT_EQ(row_text(MSG_ROW), "Cannot Open file: keps.txt");
    EXPECT_EQ(screen_attr_at(1, MSG_ROW), 15);   // in the current attribute
    EXPECT_EQ(screen_attr_at(80, MSG_ROW), 15);  // the rest of the row cleared in it too
    // The cursor waits at the start of the next row, for a second message.
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), MSG_ROW + 1);
    msgline(wherey(), "Cannot print: %d", 5);
    EXPECT_EQ(row_text(MSG_ROW), "Cannot Open file: keps.txt");
    EXPECT_EQ(row_text(MSG_ROW + 1), "Cannot print: 5");
    textattr(7);
}

}  // namespace
