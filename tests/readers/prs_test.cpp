#include "readers/prs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/harness.h"

namespace {

class Prs : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
};

TEST_F(Prs, FieldsStopAtTheirWidthAndAtTheText) {
    const struct {
        const char* buf;
        int count;
        double d;
        long l;
    } cases[] = {
        {"12345678", 5, 12345, 12345},
        {"   42U", 5, 42, 42},
        {"     ", 5, 0, 0},
        {"", 5, 0, 0},
        {"7", 5, 7, 7},
        {" .00001234 ", 10, 0.00001234, 0},
        {"-.00000036", 10, -0.00000036, 0},
        {"15.23813118 87812", 11, 15.23813118, 15},
        {".0011425", 8, 0.0011425, 0},
        {"1e5xyz", 3, 1e5, 1},
        {"1e5xyz", 2, 1, 1},
        {"abc", 3, 0, 0},
        {"+12", 3, 12, 12},
        {"12", 0, 0, 0},
        {"123456789012345678901234567890123", 40, 12345678901234567890123456789.0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buf);
        double d = -1;
        int32_t l = -1;
        int16_t i = -1;
        prsdouble(c.buf, c.count, &d);
        prslong(c.buf, c.count, &l);
        prsint(c.buf, c.count, &i);
        EXPECT_DOUBLE_EQ(d, c.d);
        EXPECT_EQ(l, static_cast<int32_t>(c.l));
        EXPECT_EQ(i, static_cast<int16_t>(c.l));
    }
}

TEST_F(Prs, IntegersKeepTheirLowBits) {
    int16_t i;
    prsint("70000", 5, &i);
    EXPECT_EQ(i, static_cast<int16_t>(70000 - 65536));
    EXPECT_EQ(headint("65537"), 1);
    EXPECT_EQ(headlong("4294967297"), 1);
    EXPECT_EQ(headlong("  -12 Ele Set 3"), -12);
    EXPECT_EQ(headlong("IDSAT05"), 0);
    EXPECT_DOUBLE_EQ(headdouble("  57.1234 deg"), 57.1234);
    EXPECT_DOUBLE_EQ(headdouble("deg"), 0.0);
    EXPECT_DOUBLE_EQ(headdouble(" -2.5E+2x"), -250.0);
    EXPECT_DOUBLE_EQ(headdouble("7e"), 7.0);
    for (const char* t : {"inf", "-INF", "nan", "NAN(1)", "infinity", "0x10", "+0X1p4", "."}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(headdouble(t), 0.0);
    }
    EXPECT_TRUE(std::signbit(headdouble("-0x5")));
    double d = -1;
    prsdouble("  inf", 5, &d);
    EXPECT_EQ(d, 0.0);
}

}  // namespace
