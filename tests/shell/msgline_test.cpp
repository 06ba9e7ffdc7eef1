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

// A message never wraps onto the row below: what passes column 80 is cut.
TEST(MessageLine, NeverWraps) {
    screen_reset();
    gotoxy(1, MSG_ROW + 1);
    cputs("row below");
    msgline(MSG_ROW, "Cannot print: %s", std::string(100, 'r').c_str());
    EXPECT_EQ(row_text(MSG_ROW), "Cannot print: " + std::string(66, 'r'));
    EXPECT_EQ(row_text(MSG_ROW + 1), "row below");
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), MSG_ROW + 1);
}

// A message that names a file cuts the name, not the reason after it.
TEST(MessageLine, NameCutSoTheMessageFits) {
    screen_reset();
    std::string name = "dir/" + std::string(70, 'n') + ".dat";
    msgname(MSG_ROW, "Cannot write file: ", name.c_str(), " (No space left on device)");
    std::string row = row_text(MSG_ROW);
    // 80 cells less the 45 of the fixed text leave 35 for the name: 8, '~', 26.
    EXPECT_EQ(row, "Cannot write file: dir/" + std::string(4, 'n') + "~" + std::string(22, 'n') +
                       ".dat (No space left on device)");
    EXPECT_EQ(row.size(), 80u);
    EXPECT_EQ(row_text(MSG_ROW + 1), "");
    msgname(MSG_ROW + 1, "Cannot Open file: ", "a\x1b[2J.txt", "");
    EXPECT_EQ(row_text(MSG_ROW + 1), "Cannot Open file: a?[2J.txt");
    EXPECT_EQ(wherey(), MSG_ROW + 2);
}

}  // namespace
