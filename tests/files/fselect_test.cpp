/*
 * Drives the file chooser with scripted keys and checks both its result and the screens it drew. A
 * test fills flist with make_chain, queues keys on a ScriptConsole and calls fselect, which
 * returns the index in the whole listing, -1 after Esc or -2 for an empty listing. The console
 * keeps a screen before each key read, so the last one shows the cursor as the final key found it.
 * A script has to end with Enter or Esc, since running out of keys throws.
 */
#include "files/fselect.h"

#include "chooser_support.h"
#include "listing_support.h"
#include "platform/keys.h"

namespace {

class Chooser : public ListingTest {
protected:
    ScriptConsole con;
    // Valid only after fselect has read a key; until then there is no kept screen to return.
    const ScreenModel& last() { return con.snaps.back(); }
};

// Three digits keep each name at eight characters up to 999, the width the screen checks read.
std::vector<std::string> numbered(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; i++) {
        char name[24];
        std::snprintf(name, sizeof name, "F%03d.TXT", i);
        v.push_back(name);
    }
    return v;
}

TEST_F(Chooser, EmptyListingReadsNoKey) {
    // Text is put on the screen first, so that the blank screen below shows that fselect clears it
    // even with nothing to list.
    cputs("left over text");
    EXPECT_EQ(fselect(&flist), -2);
    EXPECT_EQ(con.reads, 0);
    EXPECT_TRUE(snap_blank(screen()));
}

TEST_F(Chooser, OneEntry) {
    make_chain({"ONLY.TXT"});
    con.ext(SC_UP).ext(SC_DOWN).ext(SC_LEFT).ext(SC_RIGHT).ext(SC_HOME).ext(SC_END).ext(SC_PGUP).ext(SC_PGDN).key(
        K_ENTER);
    EXPECT_EQ(fselect(&flist), 0);
    EXPECT_EQ(con.bells, 0);
    // Every screen is checked, not just the last, so a cursor that left the single entry for one
    // key and came back would be noticed.
    for (const ScreenModel& m : con.snaps) {
        EXPECT_EQ(snap_text(m, 2, 3, 9), "ONLY.TXT ");
        EXPECT_EQ(snap_attr(m, 2, 3), 15);
        EXPECT_EQ(bright_cells(m), std::vector<int>{0});
        EXPECT_EQ(snap_text(m, 73, 2, 4), "    ");
        EXPECT_EQ(snap_text(m, 73, 25, 4), "    ");
    }
    EXPECT_TRUE(snap_blank(screen()));

    ScriptConsole esc;
    esc.key(K_ESC);
    EXPECT_EQ(fselect(&flist), -1);
    EXPECT_TRUE(snap_blank(screen()));
}

TEST_F(Chooser, TwoPagesWithMoreMarks) {
    // A page holds 132 entries, 6 columns by 22 rows, so 133 is the smallest listing with a second
    // page, and entry 132 stands alone there.
    make_chain(numbered(133));
    con.ext(SC_PGDN).ext(SC_PGUP).ext(SC_PGDN).key(K_ENTER);
    EXPECT_EQ(fselect(&flist), 132);
    // A screen before each key read: an extended key takes two reads.
    ASSERT_EQ(con.snaps.size(), 7u);
    // Reads 0 and 1 take the first PgDn, 2 and 3 the PgUp, 4 and 5 the second PgDn, and 6 the
    // Enter. Screens 0, 2 and 4 are therefore the first ones of each page shown.
    const ScreenModel& first = con.snaps[0];
    for (int p = 0; p < 132; p++) {
        EXPECT_EQ(snap_text(first, cell_col(p), cell_row(p), 8), numbered(133)[p]) << p;
        EXPECT_EQ(snap_attr(first, cell_col(p), cell_row(p)), p == 0 ? 15 : 7) << p;
    }
    // Position 131 is the last of the page: column 131 % 6 * 13 + 2 = 67, row 131 / 6 + 3 = 24.
    EXPECT_EQ(snap_text(first, 67, 24, 8), "F131.TXT");
    EXPECT_EQ(snap_text(first, 73, 25, 4), "MORE");
    EXPECT_EQ(snap_attr(first, 73, 25), 15);
    EXPECT_EQ(snap_text(first, 73, 2, 4), "    ");

    const ScreenModel& second = con.snaps[2];
    EXPECT_EQ(snap_text(second, 2, 3, 9), "F132.TXT ");
    EXPECT_EQ(bright_cells(second), std::vector<int>{0});
    // The second cell must be blank, or names of the first page would be left standing on the
    // short one.
    EXPECT_EQ(snap_text(second, 15, 3, 8), "        ");
    EXPECT_EQ(snap_text(second, 73, 2, 4), "MORE");
    EXPECT_EQ(snap_attr(second, 73, 2), 15);
    EXPECT_EQ(snap_text(second, 73, 25, 4), "    ");

    const ScreenModel& back = con.snaps[4];
    EXPECT_EQ(snap_text(back, 2, 3, 8), "F000.TXT");
    EXPECT_EQ(bright_cells(back), std::vector<int>{0});
    EXPECT_EQ(snap_text(back, 73, 25, 4), "MORE");
    EXPECT_EQ(snap_text(back, 73, 2, 4), "    ");
    EXPECT_TRUE(snap_blank(screen()));
}

TEST_F(Chooser, PgUpBackToTheFirstEntry) {
    make_chain(numbered(133));
    con.ext(SC_PGDN).ext(SC_PGUP).key(K_ENTER);
    EXPECT_EQ(fselect(&flist), 0);
}

// Ten entries make a row of 0-5 and a row of 6-9. Down adds 6 and Up takes 6 away, and a move that
// would leave the page is dropped without a bell: from 3 Down reaches 9, from 4 it would reach 10
// and stays.
TEST_F(Chooser, MovesOnAPageOfTen) {
    const int R = SC_RIGHT, L = SC_LEFT, U = SC_UP, D = SC_DOWN;
    const struct {
        const char* what;
        std::vector<int> scans;
        int result;
    } cases[] = {
        {"Down from 3", {R, R, R, D}, 9},
        {"Down from 4", {R, R, R, R, D}, 4},
        {"Down from 5", {R, R, R, R, R, D}, 5},
        {"End", {SC_END}, 9},
        {"End at the end", {SC_END, SC_END}, 9},
        {"Right from 5 wraps a row", {R, R, R, R, R, R}, 6},
        {"Left from 6 back a row", {R, R, R, R, R, R, L}, 5},
        {"Right past the last", {SC_END, R}, 9},
        {"Left at the first", {L}, 0},
        {"Up on the first row", {R, R, U}, 2},
        {"Up from 9", {SC_END, U}, 3},
        {"Home", {SC_END, SC_HOME}, 0},
        {"PgUp on the first page acts like Home", {R, R, R, R, SC_PGUP}, 0},
        {"PgDn on the last page acts like Home", {SC_END, SC_PGDN}, 0},
    };
    for (const auto& c : cases) {
        make_chain(numbered(10));
        // A console for each case starts with no screens and no bells, so the counts below belong
        // to this case alone.
        ScriptConsole k;
        for (int s : c.scans) k.ext(s);
        k.key(K_ENTER);
        EXPECT_EQ(fselect(&flist), c.result) << c.what;
        EXPECT_EQ(k.bells, 0) << c.what;
        EXPECT_EQ(bright_cells(k.snaps.back()), std::vector<int>{c.result}) << c.what;
    }
}

TEST_F(Chooser, RightFromTheRowEndLandsOnTheNextRow) {
    make_chain(numbered(10));
    for (int i = 0; i < 6; i++) con.ext(SC_RIGHT);
    con.key(K_ENTER);
    EXPECT_EQ(fselect(&flist), 6);
    EXPECT_EQ(snap_text(last(), 2, 4, 8), "F006.TXT");
    EXPECT_EQ(snap_attr(last(), 2, 4), 15);
    EXPECT_EQ(snap_attr(last(), 67, 3), 7) << "the old cursor entry is drawn low again";
}

// Pages start at entries 0, 132 and 264, and the result is the page start plus the position: two
// steps right on the second page give 134. Arrow keys do not cross to another page, so Down and
// Right after End on the first page stay at 131.
TEST_F(Chooser, PagesOfALongerListing) {
    make_chain(numbered(300));
    const struct {
        const char* what;
        std::vector<int> scans;
        int result;
    } cases[] = {
        {"third entry of the second page", {SC_PGDN, SC_RIGHT, SC_RIGHT}, 134},
        {"PgDn on the last page", {SC_PGDN, SC_PGDN, SC_END, SC_PGDN}, 264},
        {"last entry of the last page", {SC_PGDN, SC_PGDN, SC_END}, 299},
        {"moves stay on the page", {SC_PGDN, SC_LEFT, SC_UP}, 132},
        {"End of the first page", {SC_END, SC_DOWN, SC_RIGHT}, 131},
        {"PgUp from the third page", {SC_PGDN, SC_PGDN, SC_PGUP, SC_DOWN}, 138},
    };
    for (const auto& c : cases) {
        ScriptConsole k;
        for (int s : c.scans) k.ext(s);
        k.key(K_ENTER);
        EXPECT_EQ(fselect(&flist), c.result) << c.what;
        EXPECT_EQ(k.bells, 0) << c.what;
        EXPECT_EQ(bright_cells(k.snaps.back()).size(), 1u) << c.what;
    }
}

// The letter, the space, F10, Del and the unknown key ring once each; Right is a valid move and
// stays silent.
TEST_F(Chooser, KeysThatMeanNothingRing) {
    make_chain(numbered(3));
    con.type("x").key(' ').ext(SC_F10).ext(SC_DEL).ext(SC_UNKNOWN).ext(SC_RIGHT).key(K_ENTER);
    EXPECT_EQ(fselect(&flist), 1);
    EXPECT_EQ(con.bells, 5);
}

// A name longer than the cell keeps its start and its end with the
// extension, so dated names still differ; picking it gives the whole name.
TEST_F(Chooser, NamesCutToTheCell) {
    // A cell shows 12 characters and a blank. A longer name usually keeps its first two, a tilde
    // and its last nine: "av" and "gname.txt". For "a.verylongextension" the start is just "a",
    // and the last ten fill the cell.
    make_chain({"ABCDEFGH.TXT", "averyveryverylongname.txt", "a\nb\rc\a.txt", "thirteen.txt1", "a.verylongextension",
                "c\x1b[2J-long-name.dat"});
    con.ext(SC_RIGHT).key(K_ENTER);
    EXPECT_EQ(fselect(&flist), 1);
    const ScreenModel& m = con.snaps[0];
    EXPECT_EQ(snap_text(m, 2, 3, 13), "ABCDEFGH.TXT ");
    EXPECT_EQ(snap_text(m, 15, 3, 13), "av~gname.txt ");
    EXPECT_EQ(snap_text(m, 28, 3, 13), "a?b?c?.txt   ");
    EXPECT_EQ(snap_text(m, 41, 3, 13), "th~teen.txt1 ");
    EXPECT_EQ(snap_text(m, 54, 3, 13), "a~gextension ");
    EXPECT_EQ(snap_text(m, 67, 3, 13), "c?~-name.dat ");
    EXPECT_EQ(con.bells, 0) << "a bell byte in a name is drawn, not rung";
    EXPECT_EQ(std::string(getfl(&flist, 1)->ff_name), "averyveryverylongname.txt");
}

TEST_F(Chooser, DatedNamesStayApart) {
    std::vector<std::string> names;
    // The last nine characters, such as "01-18.tle", take in the day, which is what keeps these
    // six names apart.
    for (int d = 18; d <= 23; d++) names.push_back("nasa-2018-01-" + std::to_string(d) + ".tle");
    make_chain(names);
    con.ext(SC_END).key(K_ENTER);
    EXPECT_EQ(fselect(&flist), 5);
    for (int p = 0; p < 6; p++) {
        EXPECT_EQ(snap_text(con.snaps[0], cell_col(p), cell_row(p), 13), "na~01-" + std::to_string(18 + p) + ".tle ");
    }
}

// A terminal of 24 rows shows rows 2 to 25 while the chooser is up (it leaves
// row 1 empty), and rows 1 to 24 again once it is left, whichever way.
TEST_F(Chooser, AsksForRows2To25WhileUp) {
    make_chain(numbered(140));
    con.ext(SC_PGDN).key(K_ENTER);
    EXPECT_EQ(screen().short_top, 1);
    EXPECT_EQ(fselect(&flist), 132);
    for (const ScreenModel& m : con.snaps) {
        EXPECT_EQ(m.short_top, 2);
        EXPECT_EQ(snap_text(m, 1, 1, 80), std::string(80, ' '));
    }
    EXPECT_EQ(screen().short_top, 1);

    ScriptConsole esc;
    esc.key(K_ESC);
    EXPECT_EQ(fselect(&flist), -1);
    EXPECT_EQ(esc.snaps.at(0).short_top, 2);
    EXPECT_EQ(screen().short_top, 1);

    // The exception leaves fselect in the middle of its work, so the rows must be put back on that
    // path too.
    ScriptConsole gone;  // a script that ends inside the chooser
    EXPECT_THROW(fselect(&flist), ScriptExhausted);
    EXPECT_EQ(screen().short_top, 1);
}

TEST_F(Chooser, OnlyTheIntensityChanges) {
    make_chain(numbered(2));
    // The chooser builds on the attribute in force when it is called: the cursor entry has the
    // 0x08 bit set (0x1E) and the others have it cleared (0x16), while the background stays.
    textattr(0x1E);
    con.key(K_ENTER);
    EXPECT_EQ(fselect(&flist), 0);
    EXPECT_EQ(snap_attr(con.snaps[0], 2, 3), 0x1E);
    EXPECT_EQ(snap_attr(con.snaps[0], 15, 3), 0x16);
}

}  // namespace
