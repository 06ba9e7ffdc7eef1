#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "readers/rd_nasa.h"
#include "readers/scratch.h"
#include "store/tables.h"
#include "support/harness.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

const char* L1 = "1 14129U 83058B   18020.50000000  .00000010  00000-0  10000-3 0  9991\n";
const char* L2 = "2 14129  26.1000 200.1000 5900000 100.0000 300.0000  2.05880000 10001\n";
const char* L2X = "2 14130  26.1000 200.1000 5900000 100.0000 300.0000  2.05880000 10001\n";
// The same set with a catalogue number that cannot be read: blank, a letter
// in lower case, I or O (which Alpha-5 leaves out), on one line or both.
const char* L1_BLANK = "1      U 83058B   18020.50000000  .00000010  00000-0  10000-3 0  9991\n";
const char* L2_BLANK = "2       26.1000 200.1000 5900000 100.0000 300.0000  2.05880000 10001\n";
const char* L1_LOWER = "1 a4129U 83058B   18020.50000000  .00000010  00000-0  10000-3 0  9991\n";
const char* L2_LOWER = "2 a4129  26.1000 200.1000 5900000 100.0000 300.0000  2.05880000 10001\n";
const char* L1_I = "1 I4129U 83058B   18020.50000000  .00000010  00000-0  10000-3 0  9991\n";
const char* L2_O = "2 O4129  26.1000 200.1000 5900000 100.0000 300.0000  2.05880000 10001\n";

TEST(RdNasaErrline, NamesTheFirstLineRefusedWhenNoSetIsFound) {
    reset_program_state();
    rs = scratch{};
    TempDir dir;
    const struct {
        std::string text;
        int result, line;
    } cases[] = {
        {L2, -1, 1},
        {std::string("AO-10\n") + L2 + "X line 1\n", -1, 2},
        {std::string("AO-10\n") + L1 + "3 line 2\n", -2, 3},
        {std::string("AO-10\n") + L1 + L2X, -3, 3},
        {std::string("AO-10\n") + L1_BLANK + L2_BLANK, -4, 2},
        {std::string("AO-10\n") + L1_LOWER + L2_LOWER, -4, 2},
        {std::string("\n") + L1 + L2_LOWER, -4, 3},
        {std::string(L1_I) + L2, -4, 1},
        {std::string(L1) + L2_O, -4, 2},
        {std::string(L1) + L1, -2, 2},
        // A line 1 that the file ends after is the line refused.
        {std::string("\n\nAO-10\n\n") + L1, -2, 5},
        // So is a text line that the file ends after: it names nothing.
        {std::string(L2) + "\nSatellite: AO-10\n", -1, 1},
        // Without a line 1 or line 2 there is no set to refuse: text alone
        // holds no element set, as an empty file.
        {std::string("Satellite: AO-10\n"), 0, 0},
        {std::string("x"), 0, 0},
        {std::string("\n\nx\n\n"), 0, 0},
        {std::string("AO-10\nX line 1\n"), 0, 0},
        {std::string(L1) + L2 + "\n", 0, 0},
        {std::string("\n \n"), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (int off : {0, 100}) {
            write_file("b.tle", c.text);
            FILE* f = std::fopen("b.tle", "r");
            ASSERT_NE(f, nullptr);
            rs.errline = 0;
            EXPECT_EQ(rd_nasa(f, rs, off), c.result);
            EXPECT_EQ(rs.errline, c.line);
            std::fclose(f);
        }
    }
}

}  // namespace
