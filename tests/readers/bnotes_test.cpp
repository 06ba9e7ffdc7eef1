/*
 * Checks the counts of bad checksums and skipped lines, and the text fmtnotes makes of them. The
 * note functions add one per call and keep the lowest line number; fmtnotes writes a clause for
 * each count that is not zero, in a long or a brief wording.
 */
#include "readers/bnotes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string text(const bnotes& n, size_t size = 200) {
    char out[200];
    // The length is that of the text written, even when it was cut, unlike snprintf's. A size
    // above 200 would overrun out.
    size_t len = fmtnotes(n, out, size);
    EXPECT_EQ(len, std::strlen(out));
    return out;
}

TEST(Bnotes, CountsKeepTheFirstLine) {
    bnotes n{};
    note_badsum(n, 1234);
    note_badsum(n, 2000);
    note_badsum(n, 1300);
    note_skipped(n, 9);
    note_skipped(n, 5);
    EXPECT_EQ(n.badsums, 3);
    EXPECT_EQ(n.firstbad, 1234);
    EXPECT_EQ(n.skipped, 2);
    EXPECT_EQ(n.firstskip, 5);
}

TEST(Bnotes, ClauseTexts) {
    const struct {
        // Values in order: badsums, firstbad, skipped, firstskip.
        bnotes n;
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0}, ""},
        {{3, 1234, 0, 0}, "3 sets with bad checksums (first at bulletin line 1234)"},
        {{0, 0, 7, 2}, "7 lines skipped (first at bulletin line 2)"},
        {{1, 12, 0, 0}, "1 set with a bad checksum (at bulletin line 12)"},
        {{0, 0, 1, 3}, "1 line skipped (at bulletin line 3)"},
        {{2, 40, 4, 1},
         "2 sets with bad checksums (first at bulletin line 40), 4 lines skipped (first at bulletin line 1)"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.n), c.text);
}

TEST(Bnotes, BriefClauseTexts) {
    const struct {
        bnotes n;
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0}, ""},
        {{3, 1234, 0, 0}, "3 bad checksums (first at line 1234)"},
        {{1, 12, 0, 0}, "1 bad checksum (at line 12)"},
        {{0, 0, 1, 3}, "1 line skipped (at line 3)"},
        {{2, 40, 4, 1}, "2 bad checksums (first at line 40), 4 lines skipped (first at line 1)"},
    };
    char out[200];
    for (const auto& c : cases) {
        EXPECT_EQ(fmtnotes(c.n, out, sizeof out, NOTES_BRIEF), std::strlen(c.text));
        EXPECT_STREQ(out, c.text);
    }
}

TEST(Bnotes, TextStaysInItsBuffer) {
    bnotes n{3, 1234, 7, 2};
    // The size includes the terminator, so 10 leaves room for 9 characters and 60 for 59.
    EXPECT_EQ(text(n, 10), "3 sets wi");
    EXPECT_EQ(text(n, 60), "3 sets with bad checksums (first at bulletin line 1234), 7 ");
    char one[1] = {'x'};
    EXPECT_EQ(fmtnotes(n, one, 1), 0u);
    EXPECT_EQ(one[0], '\0');
}

}  // namespace
