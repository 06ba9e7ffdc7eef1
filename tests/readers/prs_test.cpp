/*
 * Checks two families of number conversions: prsdouble, prslong and prsint read a field of a given
 * width, while headdouble, headlong and headint read the number at the head of a terminated
 * string. Two tests hold them to values worked out by hand. The last one ties them together on
 * random text: a field must give what the head function gives for a cut copy of it, and the head
 * functions must give what strtod and strtoll give. A fault in a head function therefore shows up
 * against the library, not in the field comparison.
 */
#include "readers/prs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/harness.h"

namespace {

class Prs : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
};

// One text and width go through all three functions. The integers stop at the first character that
// is no digit, so "1e5xyz" with width 3 is 1e5 as a real but 1 as an integer. With width 2 the e
// has no exponent left and the real is 1 too.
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
        // Started at -1, so that blank fields and a width of 0 must really store their 0.
        double d = -1;
        int32_t l = -1;
        int16_t i = -1;
        prsdouble(c.buf, c.count, &d);
        prslong(c.buf, c.count, &l);
        prsint(c.buf, c.count, &i);
        EXPECT_DOUBLE_EQ(d, c.d);
        // The 33-digit case is cut to 29 digits, which still exceed 64 bits. The value stops at
        // 9223372036854775807, whose low 32 bits are all ones, hence -1.
        EXPECT_EQ(l, static_cast<int32_t>(c.l));
        EXPECT_EQ(i, static_cast<int16_t>(c.l));
    }
}

TEST_F(Prs, IntegersKeepTheirLowBits) {
    int16_t i;
    prsint("70000", 5, &i);
    // 70000 does not fit 16 bits and wraps to 4464; it is not clamped to 32767.
    EXPECT_EQ(i, static_cast<int16_t>(70000 - 65536));
    EXPECT_EQ(headint("65537"), 1);
    EXPECT_EQ(headlong("4294967297"), 1);
    EXPECT_EQ(headlong("  -12 Ele Set 3"), -12);
    EXPECT_EQ(headlong("IDSAT05"), 0);
    EXPECT_DOUBLE_EQ(headdouble("  57.1234 deg"), 57.1234);
    EXPECT_DOUBLE_EQ(headdouble("deg"), 0.0);
    EXPECT_DOUBLE_EQ(headdouble(" -2.5E+2x"), -250.0);
    EXPECT_DOUBLE_EQ(headdouble("7e"), 7.0);
    // strtod would take these words and hexadecimal numbers; headdouble must not.
    for (const char* t : {"inf", "-INF", "nan", "NAN(1)", "infinity", "0x10", "+0X1p4", "."}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(headdouble(t), 0.0);
    }
    // The sign in front of the 0 is kept, which a comparison with 0.0 could not show.
    EXPECT_TRUE(std::signbit(headdouble("-0x5")));
    double d = -1;
    prsdouble("  inf", 5, &d);
    EXPECT_EQ(d, 0.0);
}

// Random number texts, near-misses and extremes: the hand-made conversions
// give exactly what the C library's strtod and strtoll give.
TEST_F(Prs, HeadNumbersAgreeWithTheLibrary) {
    std::mt19937 rng(2718);
    // The digits stand here four times over, so that most characters drawn are digits and many
    // texts hold a number.
    const char alphabet[] = "0123456789012345678901234567890123456789..eE+- \tx";
    std::vector<std::string> texts = {"1e400",
                                      "-1e400",
                                      "1e-400",
                                      "4.9e-324",
                                      "2.4e-320",
                                      "2.2250738585072011e-308",
                                      "179769313486231570814527423731704356798070e267",
                                      "9223372036854775807",
                                      "9223372036854775808",
                                      "-9223372036854775808",
                                      "-9223372036854775809",
                                      "99999999999999999999",
                                      "0.1",
                                      "00000000000000000000012.5000000000000000001",
                                      "1.7976931348623157e308",
                                      "-.5e-3",
                                      "5.",
                                      "-0",
                                      "+-5",
                                      "--1",
                                      " \t\v\f\r\n7"};
    // Numbers as bulletins write them, and longer ones: digits around a point, an exponent.
    for (int n = 0; n < 20000; n++) {
        std::string t = rng() % 2 ? "-" : "";
        // When point equals len the loop never reaches it, and the number has no decimal point.
        size_t len = 1 + rng() % 24, point = rng() % (len + 1);
        for (size_t k = 0; k < len; k++) t += (k == point ? "." : "") + std::to_string(rng() % 10);
        if (rng() % 3 == 0) t += "e" + std::to_string(static_cast<int>(rng() % 70) - 35);
        texts.push_back(t);
    }
    for (int n = 0; n < 20000; n++) {
        std::string t;
        size_t len = rng() % 40;
        for (size_t k = 0; k < len; k++) t += alphabet[rng() % (sizeof alphabet - 1)];
        texts.push_back(t);
    }
    // The fields: the first characters of each text, as a terminated copy gives them to the library.
    std::vector<std::string> fields;
    for (const std::string& t : texts) {
        int count = static_cast<int>(rng() % 32);
        // A field counts for 29 characters at most: a width of 31 on a longer text must give the
        // value of its first 29.
        std::string f = t.substr(0, std::min<size_t>(count, 29));
        fields.push_back(f);
        SCOPED_TRACE("\"" + t + "\" count " + std::to_string(count));
        double d = -1;
        int32_t l = -1;
        int16_t i = -1;
        prsdouble(t.c_str(), count, &d);
        prslong(t.c_str(), count, &l);
        prsint(t.c_str(), count, &i);
        double want = headdouble(f.c_str());
        // Compared as bytes, because == takes -0.0 and 0.0 for the same.
        EXPECT_EQ(std::memcmp(&want, &d, sizeof d), 0) << d << " != " << want;
        EXPECT_EQ(l, headlong(f.c_str()));
        EXPECT_EQ(i, headint(f.c_str()));
    }
    // The cut copies are checked against the library as well, since a cut can leave a bare sign,
    // point or e at the end.
    texts.insert(texts.end(), fields.begin(), fields.end());
    for (const std::string& t : texts) {
        SCOPED_TRACE("\"" + t + "\"");
        const char* m = t.c_str();
        while (*m == ' ' || (*m >= '\t' && *m <= '\r')) m++;
        if (*m == '+' || *m == '-') m++;
        bool number = (*m >= '0' && *m <= '9') || (m[0] == '.' && m[1] >= '0' && m[1] <= '9');
        // Hexadecimal texts are left out, as strtod would read on after the 0x where headdouble
        // stops at the 0.
        if (number && !(m[0] == '0' && (m[1] == 'x' || m[1] == 'X'))) {
            double want = std::strtod(t.c_str(), nullptr), got = headdouble(t.c_str());
            EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << got << " != " << want;
        }
        // strtoll stops at the 64-bit limits and the casts then keep the low bits:
        // 9223372036854775808 becomes 9223372036854775807 and so -1, while -9223372036854775809
        // ends as 0.
        long long wide = std::strtoll(t.c_str(), nullptr, 10);
        EXPECT_EQ(headlong(t.c_str()), static_cast<int32_t>(wide));
        EXPECT_EQ(headint(t.c_str()), static_cast<int16_t>(wide));
    }
}

}  // namespace
