#include "readers/linein.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "support/harness.h"

namespace {

// Lines of every kind: short, empty, exactly 79, 80 and 81 characters, far
// longer ones, zero bytes inside, carriage returns, no line feed at the end;
// enough of them that lines cross the block boundaries.
std::string awkward_text(std::mt19937& rng, size_t size) {
    std::string text;
    while (text.size() < size) {
        size_t len;
        switch (rng() % 6) {
        case 0: len = 78 + rng() % 5; break;
        case 1: len = 150 + rng() % 300; break;
        case 2: len = 0; break;
        default: len = rng() % 75; break;
        }
        for (size_t k = 0; k < len; k++) text += static_cast<char>(rng() % 8 == 0 ? rng() % 256 : ' ' + rng() % 95);
        if (rng() % 10 == 0) text += '\r';
        text += '\n';
    }
    if (rng() % 2) text.pop_back();
    return text;
}

// The lines come as fgets gives them, byte for byte, each told where it
// begins, and after a stop the stream goes on right after the last line read.
TEST(Linein, GivesWhatFgetsGives) {
    TempDir dir;
    std::mt19937 rng(80);
    static linein in;
    for (size_t size : {size_t{0}, size_t{1}, size_t{100}, LINEIN_BLOCK - 1, LINEIN_BLOCK, 3 * LINEIN_BLOCK + 17}) {
        for (int round = 0; round < 3; round++) {
            SCOPED_TRACE("size " + std::to_string(size) + " round " + std::to_string(round));
            write_file(dir.file("b"), size ? awkward_text(rng, size) : "");
            FILE* ref = std::fopen(dir.file("b").c_str(), "r");
            FILE* f = std::fopen(dir.file("b").c_str(), "r");
            ASSERT_NE(ref, nullptr);
            ASSERT_NE(f, nullptr);
            linein_start(in, f);
            size_t stop_after = rng() % 2000;
            char want[81], got[81];
            size_t lines = 0;
            for (;;) {
                std::memset(want, 'w', sizeof want);
                std::memset(got, 'w', sizeof got);
                long at = std::ftell(ref);
                char* r = std::fgets(want, sizeof want, ref);
                size_t n;
                if (lines < stop_after) {
                    ASSERT_EQ(linein_tell(in), at) << "line " << lines;
                    n = linein_next(in, got);
                } else {
                    if (lines == stop_after) linein_stop(in);
                    n = std::fgets(got, sizeof got, f) ? 1 : 0;
                }
                ASSERT_EQ(r != nullptr, n > 0) << "line " << lines;
                if (!r) break;
                ASSERT_EQ(std::memcmp(want, got, sizeof want), 0) << "line " << lines;
                lines++;
            }
            std::fclose(ref);
            std::fclose(f);
        }
    }
}

// A read that starts inside the stream tells where its lines begin in the
// stream, not in the read; a stream that cannot tell gives -1.
TEST(Linein, TellsWhereLinesBeginFromAnyStart) {
    TempDir dir;
    write_file(dir.file("b"), "first\nsecond\nthird\n");
    FILE* f = std::fopen(dir.file("b").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[81];
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    static linein in;
    linein_start(in, f);
    EXPECT_EQ(linein_tell(in), 6);
    EXPECT_EQ(linein_next(in, line), 7u);
    EXPECT_EQ(linein_tell(in), 13);
    std::fclose(f);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "a\n", 2), 2);
    close(fds[1]);
    FILE* p = fdopen(fds[0], "r");
    ASSERT_NE(p, nullptr);
    linein_start(in, p);
    EXPECT_EQ(linein_tell(in), -1);
    EXPECT_EQ(linein_next(in, line), 2u);
    EXPECT_EQ(linein_tell(in), -1);
    std::fclose(p);
}

TEST(Linein, CountsTheBytesOfEachLine) {
    TempDir dir;
    write_file(dir.file("b"), std::string("ab\n") + std::string(85, 'x') + "\n\nend");
    FILE* f = std::fopen(dir.file("b").c_str(), "r");
    ASSERT_NE(f, nullptr);
    static linein in;
    linein_start(in, f);
    char line[81];
    const size_t want[] = {3, 80, 6, 1, 3, 0, 0};
    for (size_t w : want) EXPECT_EQ(linein_next(in, line), w);
    std::fclose(f);
}

}  // namespace
