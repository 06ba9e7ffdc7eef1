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

TEST(RdNasaErrline, NamesTheFirstLineRefusedWhenNoSetIsFound) {
    reset_program_state();
    rs = scratch{};
    TempDir dir;
    const struct {
        std::string text;
        int result, line;
    } cases[] = {
        {L2, -1, 1},
        {std::string("AO-10\nX line 1\n"), -1, 2},
        {std::string("AO-10\n") + L1 + "3 line 2\n", -2, 3},
        {std::string("AO-10\n") + L1 + L2X, -3, 3},
        {std::string(L1) + L1, -2, 2},
        // A line 1 that the file ends after is the line refused.
        {std::string("\n\nAO-10\n\n") + L1, -2, 5},
        // So is a text line that the file ends after: it names nothing.
        {std::string("Satellite: AO-10\n"), -1, 1},
        {std::string("x"), -1, 1},
        {std::string("\n\nx\n\n"), -1, 3},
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
