/*
 * Feeds pieces of bytes to a firstline and checks what it keeps: the first line that is not empty,
 * ended by a newline or a carriage return, with control bytes shown as '?' and the length held to
 * FIRSTLINE_KEEP.
 */
#include "platform/firstline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string line;
};

class FirstLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(FirstLineTest, KeepsTheFirstLineThatIsNotEmpty) {
    firstline fl;
    firstline_reset(&fl);
    // The size goes with each piece because a piece may hold a NUL: in NulShown all four bytes of
    // "a\0b\n" must arrive for the text to become "a?b".
    for (const std::string& p : GetParam().pieces) firstline_feed(&fl, p.data(), p.size());
    EXPECT_EQ(std::string(fl.text), GetParam().line);
    // Where a raw NUL is kept, len would exceed the length of the C string above.
    EXPECT_EQ(fl.len, GetParam().line.size());
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, FirstLineTest,
    ::testing::Values(Case{"Nothing", {}, ""}, Case{"OneLine", {"lp: Error\n"}, "lp: Error"},
                      Case{"NoNewline", {"lp: Error"}, "lp: Error"},
                      Case{"SecondLineDropped", {"first\nsecond\n"}, "first"},
                      Case{"SplitAcrossPieces", {"lp: Er", "ror - x", "\nmore"}, "lp: Error - x"},
                      Case{"LeadingEmptyLinesSkipped", {"\n\r\n", "\nreason\n"}, "reason"},
                      Case{"CarriageReturnEnds", {"reason\rrest"}, "reason"},
                      Case{"ControlBytesShown", {std::string("a\x1b[2J\x07z\x7f\n", 10)}, "a?[2J?z?"},
                      Case{"NulShown", {std::string("a\0b\n", 4)}, "a?b"},
                      Case{"Bounded", {std::string(150, 'y') + "\n"}, std::string(FIRSTLINE_KEEP, 'y')}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
