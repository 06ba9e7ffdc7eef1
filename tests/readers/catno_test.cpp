#include "readers/catno.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(Catno, FiveDigitsAndAlpha5) {
    // Other text may follow the number, but a fifth digit after the letter spoils it. Plain
    // numbers out of range stop at LONG_MAX or LONG_MIN.
    const struct {
        const char* text;
        bool number;
        long value;
    } cases[] = {
        {"41617 Ele Set 999", true, 41617},
        {"00042", true, 42},
        {"  14129", true, 14129},
        {"-14129", true, -14129},
        {"+7", true, 7},
        {"A0000", true, 100000},
        {"A0001 Ele Set 999", true, 100001},
        {"B2345", true, 112345},
        {"H9999", true, 179999},
        {"J0000", true, 180000},
        {"N0000", true, 220000},
        {"P0000", true, 230000},
        {"Z9999", true, 339999},
        {"  Z9999 Ele Set 1", true, 339999},
        {"A0001x", true, 100001},
        {"I0001", false, 0},
        {"O1234", false, 0},
        {"a0001", false, 0},
        {"A00012", false, 0},
        {"A001", false, 0},
        {"A 001", false, 0},
        {"IDSAT05", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"AAAAA", false, 0},
        {"99999999999999999999", true, LONG_MAX},
        {"-99999999999999999999", true, LONG_MIN},
        {"- 5", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No case has the value -99, so finding it afterwards shows that a refused text leaves id
        // alone.
        long id = -99;
        EXPECT_EQ(catno(c.text, &id), c.number);
        EXPECT_EQ(id, c.number ? c.value : -99);
    }
}

TEST(Catno, Alpha5TakesExactlyALetterAndFourDigits) {
    long id = 0;
    EXPECT_TRUE(alpha5("B2345U", &id));
    EXPECT_EQ(id, 112345);
    EXPECT_FALSE(alpha5("12345", &id));
    EXPECT_FALSE(alpha5("B234", &id));
    EXPECT_FALSE(alpha5("B23 5", &id));
}

}  // namespace
