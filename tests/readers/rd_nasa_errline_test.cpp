#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "readers/rd_nasa.h"
#include "store/tables.h"
#include "support/harness.h"

namespace {

const char* L1 = "1 14129U 83058B   18020.50000000  .00000010  00000-0  10000-3 0  9991\n";
const char* L2 = "2 14129  26.1000 200.1000 5900000 100.0000 300.0000  2.05880000 10001\n";
const char* L2X = "2 14130  26.1000 200.1000 5900000 100.0000 300.0000  2.05880000 10001\n";

TEST(RdNasaErrline, NamesTheRefusedLine) {
    reset_program_state();
    TempDir dir;
    const std::string set = std::string("AO-10\n") + L1 + L2;
    // A line 2 padded past 80 columns is read in two pieces; the second is refused as a line 1.
    const std::string longl2 = std::string(L2).substr(0, std::string(L2).size() - 1) + std::string(20, ' ') + "\n";
    const struct {
        std::string text;
        int off, result, line;
    } cases[] = {
        {L2, 0, -1, 1},
        {set + "AO-10\nX line 1\n", 0, -1, 5},
        {set + "AO-10\n" + L1 + "3 line 2\n", 0, -2, 6},
        {set + set + "AO-10\n" + L1 + L2X, 0, -3, 9},
        {std::string(L1) + longl2 + L1 + L2, 0, -1, 2},
        {std::string(L1) + L2 + L1 + L1, 0, -2, 4},
        {std::string(L1) + L2 + "\n", 0, -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        write_file("b.tle", c.text);
        FILE* f = std::fopen("b.tle", "r");
        ASSERT_NE(f, nullptr);
        nasa_errline = 0;
        EXPECT_EQ(rd_nasa(f, tznsn, tznkep, c.off), c.result);
        EXPECT_EQ(nasa_errline, c.line);
        std::fclose(f);
    }
}

}  // namespace
