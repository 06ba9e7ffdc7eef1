// Corners of the readers' line rules: a comment between a set's name and its
// line 1, and the end-of-message line of a TEXT/AMSAT bulletin.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "readers/formatops.h"
#include "readers/formats.h"
#include "readers/rd_list.h"
#include "readers/rd_nasa.h"
#include "readers/scratch.h"
#include "readers/textfile.h"
#include "store/fieldbits.h"
#include "store/slots.h"
#include "support/formats.h"
#include "support/harness.h"
#include "support/slotdata.h"

namespace {

scratch rs;

class ReaderCorners : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
    }
};

// A "#" line passed over wherever it stands, even straight after the name
// and before line 1: the name stays the set's, and the line is counted as
// skipped.
TEST_F(ReaderCorners, ACommentBetweenANameAndLine1IsOnlyAComment) {
    for (const char* comment : {"#source celestrak", "#", "# comment with blanks"}) {
        SCOPED_TRACE(comment);
        const std::string text = "AO-10\n" + std::string(comment) + "\n" + nasa_line1(14129) + nasa_line2(14129);
        TextFile f(text);
        rs = scratch{};
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        EXPECT_EQ(rd_nasa(f.chan(), rs, 0), 0);
        EXPECT_EQ(sn_name(rs.tznsn[0]), "AO-10");
        EXPECT_EQ(rs.dataflg[0], 0x07FF);
        EXPECT_EQ(rs.dataflg[1], 0);
        EXPECT_EQ(rs.notes.skipped, 1);
        EXPECT_EQ(rs.notes.firstskip, 2);
        TextFile g(text);
        scratch ps{};
        clrzn(ps.tznsn, ps.tznkep, 0, NSLOTS - 1);
        const formatops& ops = *nasa_format()->ops;
        void* pass = ops.pass_open(g.chan(), ps);
        ASSERT_NE(pass, nullptr);
        EXPECT_EQ(ops.pass_next(pass, ps), PASS_LAST);
        ops.pass_close(pass);
        EXPECT_EQ(sn_name(ps.tznsn[0]), "AO-10");
        EXPECT_EQ(ps.notes.skipped, 1);
    }
}

// "/EX" ends an entry in any case of its letters, so that the lines after it
// give the entry nothing; a longer word that begins so, such as a line
// "/EXPIRES: ...", is no end, and the lines after it still belong.
TEST_F(ReaderCorners, OnlyAWholeEndOfMessageLineEndsAnEntry) {
    const struct {
        const char* line;
        bool ends;
    } cases[] = {{"/EX", true},
                 {"/ex", true},
                 {"/Ex", true},
                 {"/eX", true},
                 {"/EXPIRES: 2024-01-31", false},
                 {"/expires: 2024-01-31", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = std::string("Satellite: AO-10\nCatalog number: 14129\nEpoch time: 24001.5\n") +
                                 c.line + "\nInclination: 26.0 deg\n";
        TextFile f(text);
        rs = scratch{};
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        EXPECT_EQ(rd_list(f.chan(), rs, 0), 0);
        EXPECT_EQ(sn_name(rs.tznsn[0]), "AO-10");
        EXPECT_TRUE(rs.dataflg[0] & DF_ETIME);
        EXPECT_EQ((rs.dataflg[0] & DF_INC) != 0, !c.ends);
        EXPECT_EQ(rs.tznkep[0].inc == 26.0, !c.ends);
        // The one-pass read of UPDATE draws the same line.
        TextFile g(text);
        scratch ps{};
        clrzn(ps.tznsn, ps.tznkep, 0, NSLOTS - 1);
        const formatops& ops = *text_format()->ops;
        void* pass = ops.pass_open(g.chan(), ps);
        ASSERT_NE(pass, nullptr);
        EXPECT_EQ(ops.pass_next(pass, ps), PASS_LAST);
        ops.pass_close(pass);
        EXPECT_EQ((ps.dataflg[0] & DF_INC) != 0, !c.ends);
    }
}

}  // namespace
