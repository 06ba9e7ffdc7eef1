#include "readers/tleline.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "readers/textfile.h"

namespace {

// The lines as read straight from the stream and through a block reader:
// both ways must give the same.
std::vector<std::string> lines_of(const std::string& text, std::vector<int>* numbers = nullptr) {
    TextFile f(text);
    FILE* chan = f.chan();
    std::vector<std::string> out;
    int lineno = 0;
    tleline l;
    // Where each line begins, as the stream tells before the line is read.
    std::vector<long long> starts;
    for (long at = std::ftell(chan); readtle(chan, &lineno, l); at = std::ftell(chan)) {
        EXPECT_EQ(l.len, std::string(l.text).size());
        EXPECT_EQ(l.off, -1);
        out.push_back(l.text);
        starts.push_back(at);
        if (numbers) numbers->push_back(l.no);
    }
    std::rewind(chan);
    static linein in;
    linein_start(in, chan);
    std::vector<std::string> blocked;
    std::vector<long long> offsets;
    int blocked_no = 0;
    while (readtle(in, &blocked_no, l)) {
        EXPECT_EQ(l.len, std::string(l.text).size());
        blocked.push_back(l.text);
        offsets.push_back(l.off);
    }
    EXPECT_EQ(blocked, out);
    EXPECT_EQ(offsets, starts);
    EXPECT_EQ(blocked_no, lineno);
    return out;
}

TEST(Tleline, LinesAsTheReadersSeeThem) {
    const std::string l100(100, 'N');
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"plain", "abc\nde\n", {"abc", "de"}},
        {"no feed at the end", "abc\nde", {"abc", "de"}},
        {"empty lines", "\n\nx\n", {"", "", "x"}},
        {"carriage return stays", "abc\r\n", {"abc\r"}},
        {"longer than 80", l100 + "\nX\n", {l100.substr(0, 80), "X"}},
        {"exactly 80", l100.substr(0, 80) + "\nX\n", {l100.substr(0, 80), "X"}},
        {"81", l100.substr(0, 81) + "\nX\n", {l100.substr(0, 80), "X"}},
        {"long last line", l100, {l100.substr(0, 80)}},
        {"zero byte inside", std::string("ab\0cd\nNEXT\n", 11), {"ab", "NEXT"}},
        {"zero byte, long", std::string("ab\0", 3) + l100 + "\nNEXT\n", {"ab", "NEXT"}},
        {"zero byte at the end", std::string("ab\0", 3), {"ab"}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines_of(c.text), c.lines) << c.what;
    std::vector<int> numbers;
    lines_of(l100 + "\n\nX\n", &numbers);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
}

// Long lines, zero bytes and lines that cross the reader's blocks.
TEST(Tleline, BlockReaderGivesTheSameLines) {
    std::mt19937 rng(69);
    std::string text;
    while (text.size() < 3 * LINEIN_BLOCK) {
        size_t len = rng() % 3 == 0 ? 75 + rng() % 200 : rng() % 80;
        for (size_t k = 0; k < len; k++) text += static_cast<char>(rng() % 20 == 0 ? rng() % 256 : '0' + rng() % 40);
        text += '\n';
    }
    EXPECT_GT(lines_of(text).size(), 1000u);
}

tleline line(const std::string& text) {
    tleline l{};
    text.copy(l.text, sizeof l.text - 1);
    l.len = text.size();
    return l;
}

TEST(Tleline, LinesOfOneSet) {
    const struct {
        const char* l1;
        const char* l2;
        bool pair;
    } cases[] = {
        {"1 41617U", "2 41617  97.4", true}, {"1    42U", "2 00042", true},  {"1 A0001U", "2 A0001", true},
        {"1 A0001U", "2 B0001", false},      {"1 A0001U", "2 00001", false}, {"1 41617U", "2 41618", false},
        {"1 AAAAAU", "2 AAAAA", false},      {"1      U", "2      ", false}, {"1 ", "2 ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(tle_pair(line(c.l1), line(c.l2)), c.pair) << c.l1 << " / " << c.l2;
    long id = 0;
    EXPECT_TRUE(tle_catno(line("2 Z9999"), &id));
    EXPECT_EQ(id, 339999);
    EXPECT_TRUE(tle_is(line("1 x"), '1'));
    EXPECT_FALSE(tle_is(line("1x"), '1'));
    EXPECT_FALSE(tle_is(line("1"), '1'));
    EXPECT_TRUE(tle_blank(line(" \t\r")));
    EXPECT_FALSE(tle_blank(line("  .")));
}

}  // namespace

namespace {

// The checksum as its rule says: the digits of columns 1 to 68 added up,
// each '-' counting 1, modulo 10, against the digit in column 69.
TEST(Tleline, ChecksumsOfRandomLines) {
    std::mt19937 rng(69);
    const char chars[] = "0123456789--- +.ABCU";
    for (int n = 0; n < 5000; n++) {
        std::string text;
        size_t len = 60 + rng() % 15;
        for (size_t k = 0; k < len; k++) text += chars[rng() % (sizeof chars - 1)];
        tleline l = line(text);
        int sum = 0;
        for (size_t k = 0; k < 68 && k < text.size(); k++) {
            if (text[k] >= '0' && text[k] <= '9') sum += text[k] - '0';
            if (text[k] == '-') sum++;
        }
        bool want = text.size() < 69 || text[68] == ' ' || text[68] == '0' + sum % 10;
        EXPECT_EQ(tle_sumok(l), want) << text;
    }
}

}  // namespace

namespace {

// Lines whose digits add up far past what 8 bits hold (497 here, 9s in
// nearly every column): only the digit of the whole sum passes.
TEST(Tleline, ChecksumOfALineOfNines) {
    const std::string body = "2 99999 999.9999 999.9999 9999999 999.9999 999.9999 99.9999999999999";
    ASSERT_EQ(body.size(), 68u);
    for (char digit = '0'; digit <= '9'; digit++) {
        SCOPED_TRACE(digit);
        EXPECT_EQ(tle_sumok(line(body + digit)), digit == '7');
    }
    // The minus signs count one each.
    EXPECT_TRUE(tle_sumok(line("1 99999U 99999ZZZ 99999.99999999 -.99999999 -99999-9 -99999-9 9 99998")));
}

}  // namespace
