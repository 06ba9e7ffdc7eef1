/*
 * Checks how getkw finds and classifies the "keyword: value" pairs of a line, and how blkstp and
 * blkstpn strip trailing white space. A call to getkw looks for the next colon, returns where the
 * keyword before it starts, and hands back a code and a pointer to the value. That pointer is also
 * where the next call starts, so a whole line is read by feeding each value back in until the
 * result is null. The tests cover single keywords, such walks, lines with no colon, and random
 * words of arbitrary bytes.
 */
#include "readers/getkw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>

#include "readers/blkstp.h"
#include "support/harness.h"

namespace {

class Getkw : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
};

// One line and what the first getkw call on it must give.
struct KwCase {
    const char* text;
    int code;
    int at;           // offset of the result
    const char* val;  // the value text
};

// The keywords of the bulletins and listings, and the classifier's corners.
TEST_F(Getkw, ClassifiesKeywords) {
    // Case does not matter, and the words before the last one can decide the code: "Mean motion"
    // is 9 and "Mean anomaly" 8, but "True anomaly" is 99, the code for a keyword not known. Text
    // ahead of a known phrase is passed over, so "x Mean motion: 2" starts at offset 2. In "Inc :
    // 7" the blank before the colon leaves an empty word at offset 4, hence 99.
    const KwCase cases[] = {
        {"Satellite: AO-10", 1, 0, "AO-10"},
        {"Name: AO", 1, 0, "AO"},
        {"Id: 12345", 2, 0, "12345"},
        {"Catalog number: 41617", 51, 0, "41617"},
        {"Epoch time:      18020.92263222", 3, 0, "18020.92263222"},
        {"Epoch: 88001.0", 3, 0, "88001.0"},
        {"Element set:     999", 52, 0, "999"},
        {"Inclination:        97.4368 deg", 4, 0, "97.4368 deg"},
        {"Inc: 1", 4, 0, "1"},
        {"RA of node:         87.1954 deg", 5, 0, "87.1954 deg"},
        {"Raan: 180.0000", 5, 0, "180.0000"},
        {"Eccentricity:     0.0011425", 6, 0, "0.0011425"},
        {"Ecc: 0.0003300", 6, 0, "0.0003300"},
        {"Arg of perigee:     46.9108 deg", 7, 0, "46.9108 deg"},
        {"AP: 270.0000", 7, 0, "270.0000"},
        {"Mean anomaly:      313.3084 deg", 8, 0, "313.3084 deg"},
        {"MA: 0.0000", 8, 0, "0.0000"},
        {"Mean motion:   12.00000000 rev/day", 9, 0, "12.00000000 rev/day"},
        {"MM: 12.00000000", 9, 0, "12.00000000"},
        {"Decay rate:      2.49e-05 rev/day^2", 10, 0, "2.49e-05 rev/day^2"},
        {"Decay: 1.0e-06", 10, 0, "1.0e-06"},
        {"Epoch rev:         8781", 11, 0, "8781"},
        {"ERev: 33000", 11, 0, "33000"},
        {"Blat: 0.0", 12, 0, "0.0"},
        {"Blon: 180.0", 13, 0, "180.0"},
        {"Mode: B", 14, 0, "B"},
        {"Freq: 145.8", 15, 0, "145.8"},
        {"Stype: 1", 16, 0, "1"},
        {"Mtype: 1", 17, 0, "1"},
        {"Beacon: 146.123 MHz", 50, 0, "146.123 MHz"},
        {"Checksum:          298", 99, 0, "298"},
        {"CHECKSUM: 1", 99, 0, "1"},
        {"Ch: 1", 99, 0, "1"},
        {"Comment: none", 51, 0, "none"},
        {"C: 5", 51, 0, "5"},
        {"Time: 123", 99, 0, "123"},
        {"Rev: 5", 99, 0, "5"},
        {"Perigee: 5", 99, 0, "5"},
        {"True anomaly: 12", 99, 0, "12"},
        {"Next anomaly: 12", 99, 0, "12"},
        {"N: 1", 99, 0, "1"},
        {": 7", 99, 0, "7"},
        {"Inc : 7", 99, 4, "7"},
        {"Rate: 1", 99, 0, "1"},
        {"Gain: 1", 99, 0, "1"},
        {"Zeta: 1", 99, 0, "1"},
        {"9x: 1", 99, 0, "1"},
        {"Mo: 1", 99, 0, "1"},
        {"Moq: 1", 99, 0, "1"},
        {"Bx: 1", 99, 0, "1"},
        {"Blx: 1", 99, 0, "1"},
        {"Ex: 1", 99, 0, "1"},
        {"Ix: 1", 99, 0, "1"},
        {"Sx: 1", 99, 0, "1"},
        {"Mean: 1", 99, 0, "1"},
        {"  of node: 1", 99, 0, "1"},
        {"MOD: 1", 14, 0, "1"},
        {"x Mean motion: 2", 9, 2, "2"},
        {"5 Mean motion: 2", 9, 2, "2"},
        {"5 Epoch time: 2", 3, 2, "2"},
        {"0.5 Time: 2", 99, 0, "2"},
        {"Inclination:"
         "                                                            "
         "57.1",
         4, 0, "57.1"},
        {"Name:", 1, 0, ""},
        {"Name:   ", 1, 0, ""},
        {"a\tRA\tof\tnode:\t5", 5, 2, "5"},
        {"Epoch: x (11323.5) Inc: 20", 3, 0, "x (11323.5) Inc: 20"},
    };
    for (const KwCase& c : cases) {
        SCOPED_TRACE(c.text);
        // getkw takes a pointer to non-const char, so each literal is copied into a writable
        // string, which also gives the base for the offset.
        std::string s = c.text;
        int type = -1;
        char* v = nullptr;
        char* r = getkw(s.data(), &type, &v);
        EXPECT_EQ(type, c.code);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r - s.data(), c.at);
        ASSERT_NE(v, nullptr);
        // The value runs to the end of the line, later keywords included; leading white space is
        // skipped, so "Name:   " gives an empty text and not a null pointer.
        EXPECT_STREQ(v, c.val);
    }
}

TEST_F(Getkw, WalksAlongALine) {
    std::string s = "Inc: 102.0000  Raan: 180.0000";
    int type;
    char* v;
    char* r = getkw(s.data(), &type, &v);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(r, s.data());
    EXPECT_STREQ(v, "102.0000  Raan: 180.0000");
    // The search restarts at the first value, "102.0000  Raan: 180.0000", and must step over the
    // number to return "Raan". The last value holds no colon, which ends the walk.
    char* r2 = getkw(v, &type, &v);
    EXPECT_EQ(type, 5);
    EXPECT_STREQ(r2, "Raan: 180.0000");
    EXPECT_STREQ(v, "180.0000");
    EXPECT_EQ(getkw(v, &type, &v), nullptr);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(v, nullptr);
}

TEST_F(Getkw, ListingLinesGiveTheirCodesInOrder) {
    const struct {
        const char* line;
        // Unfilled places are zero, which getkw gives only when it finds no keyword, so zero can
        // mark the end of the list.
        int codes[5];
    } cases[] = {
        {"Sat #5  Name: ALPHA-1           Id: 12345 Ele Set 678", {1, 2}},
        {"Inc: 102.0000  Raan: 180.0000 Ecc: 0.0003300 AP: 270.0000", {4, 5, 6, 7}},
        {"MA: 0.0000 MM: 12.00000000 Decay: 1.000000e-06 ERev: 33000", {8, 9, 10, 11}},
        {"Blat: 0.000000 Blon: 180.000000", {12, 13}},
        {"Stype: 1 Mtype: 1", {16, 17}},
        {"MA: 125.6789 MM: 14.23456789 Decay: 1.2e-06 ERev: 4321", {8, 9, 10, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string s = c.line;
        char* p = s.data();
        int type;
        char* v;
        int n = 0;
        while (getkw(p, &type, &v)) {
            // Stops the test before a surplus keyword would index past the codes.
            ASSERT_LT(n, 5);
            EXPECT_EQ(type, c.codes[n]);
            n++;
            // The first line gives 1, then 2; what is left, "12345 Ele Set 678", has no colon, so
            // the loop ends at two.
            p = v;
        }
        // Without this count, a walk that ended too early would pass.
        EXPECT_EQ(n, static_cast<int>(std::count_if(std::begin(c.codes), std::end(c.codes), [](int x) { return x; })));
    }
}

TEST_F(Getkw, NoColonGivesNothing) {
    for (const char* t : {"", "ALPHA-1", "   ", "Epoch 88001"}) {
        std::string s = t;
        // The type and the value pointer start out as something other than the expected 0 and
        // null, so the checks show that getkw resets both even when it finds nothing.
        int type = -1;
        char* v = s.data();
        EXPECT_EQ(getkw(s.data(), &type, &v), nullptr);
        EXPECT_EQ(type, 0);
        EXPECT_EQ(v, nullptr);
    }
}

TEST_F(Getkw, BlkstpStripsInPlace) {
    char a[] = "ALPHA-1   x";
    a[10] = '\0';  // "ALPHA-1   " with a byte after its terminator
    blkstp(a);
    EXPECT_STREQ(a, "ALPHA-1");
    // Each stripped blank becomes a zero byte, not just the first one: bytes 7 to 9 were blanks
    // and byte 10 was the terminator already.
    EXPECT_EQ(std::memcmp(a + 7, "\0\0\0\0", 4), 0);
    char b[] = " \t\r\n\v\f";
    blkstp(b);
    for (char c : b) EXPECT_EQ(c, '\0');
    char e[] = "";
    blkstp(e);
    EXPECT_STREQ(e, "");
    char m[] = "  a b \r\n";
    blkstp(m);
    // Only the end is stripped; leading and inner blanks stay.
    EXPECT_STREQ(m, "  a b");
    char n[] = "x \t\n";
    // blkstpn is told the length and returns the length that is left, which is zero for a text of
    // blanks or an empty one.
    EXPECT_EQ(blkstpn(n, 4), 1u);
    EXPECT_EQ(std::memcmp(n, "x\0\0\0", 4), 0);
    char w[] = "   ";
    EXPECT_EQ(blkstpn(w, 3), 0u);
    EXPECT_EQ(blkstpn(w, 0), 0u);
}

TEST_F(Getkw, WhiteSpaceIsTheCLocalesSpace) {
    // All 256 byte values are tried, as those from 128 up turn negative where char is signed,
    // while isspace needs them as non-negative ints.
    for (int c = 0; c < 256; c++) EXPECT_EQ(is_white(static_cast<char>(c)), std::isspace(c) != 0) << c;
}

}  // namespace

namespace {

// The keyword's word begins after the last white space before the colon,
// whatever bytes the word and the text before it hold, and however long.
TEST(GetkwWords, WordBeginsAfterTheLastWhiteSpace) {
    std::mt19937 rng(58);
    const char whites[] = " \t\v\f\r";
    for (int n = 0; n < 20000; n++) {
        std::string line;
        size_t before = rng() % 30;
        while (line.size() < before) line += static_cast<char>(rng() % 3 ? 'a' + rng() % 26 : whites[rng() % 5]);
        // Text in front must end in white space, or it would join the word that starts at the
        // offset taken next.
        if (!line.empty()) line += whites[rng() % 5];
        size_t at = line.size();
        // A leading 'x' keeps the random word from being one of the known keywords.
        line += 'x';
        for (size_t len = rng() % 25; len > 0; len--) {
            // Any byte but white space, the colon and the terminator.
            char c;
            do {
                // Gives 1 to 255, so a zero byte can't cut the line short before its colon.
                c = static_cast<char>(1 + rng() % 255);
            } while (is_white(c) || c == ':');
            line += c;
        }
        line += ": 12";
        int type;
        char* v;
        char* kw = getkw(line.data(), &type, &v);
        ASSERT_EQ(kw, line.data() + at) << line;
        EXPECT_EQ(type, KW_UNKNOWN);
    }
}

}  // namespace
