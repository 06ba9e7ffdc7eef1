/*
 * Drives getfname with scripted keys over real files and checks the screens, the returned names
 * and the listing left behind. A test queues its keys before the call: the prompt's editor reads
 * them first, and a pattern with matches hands the rest to the chooser. The console keeps the
 * screen as it stood before a key read, so snaps.at(n) shows the effect of the n keys before it.
 * `text` brings the default in and takes the result out, `typed` receives the user's own entry,
 * and flist holds the listing, whose further chunks must be gone on return.
 */
#include "files/getfname.h"

#include <sys/stat.h>

#include "chooser_support.h"
#include "listing_support.h"
#include "platform/keys.h"

namespace {

class Prompt : public ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        std::memset(text, 0, sizeof text);
        // Filled with junk, so that a call which never stores the entry cannot pass for one that
        // did.
        std::memset(typed, 'q', sizeof typed);
        typed[sizeof typed - 1] = '\0';
    }
    // Erases the default shown in the field and types `s`.
    void retype(const std::string& s, size_t old_len) {
        // old_len must be the length of the default shown, 12 for bulletin.txt or 3 for *.*; with
        // fewer erasures the rest of the default would stand before `s`.
        for (size_t i = 0; i < old_len; i++) con.key(K_BS);
        con.type(s);
    }
    // The edit field's text on the screen before the n-th key read.
    std::string field(size_t n) { return snap_text(con.snaps.at(n), 1, 7, 70); }
    std::string row(size_t n, int r) { return snap_text(con.snaps.at(n), 1, r, 80); }
    static std::string trimmed(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    ScriptConsole con;
    char text[81];
    char typed[65];
};

TEST_F(Prompt, PlainNameReturnedAtOnce) {
    std::strcpy(text, "bulletin.txt");
    // The three trailing blanks are read as keys, which makes 12 + 11 + 1 = 24 reads, but both
    // results come back without them. The test never creates news.txt: a plain name is returned
    // without a look at the directory.
    retype("news.txt   ", 12);
    con.key(K_ENTER);
    EXPECT_EQ(getfname("Keplerian Data", typed, text, 65), 0);
    EXPECT_STREQ(text, "news.txt");
    EXPECT_STREQ(typed, "news.txt");
    EXPECT_EQ(con.reads, 12 + 11 + 1) << "no chooser: no key beyond the editor's";
    EXPECT_EQ(trimmed(row(0, 6)), "Enter Keplerian Data file name:  <Esc to abort>");
    EXPECT_EQ(trimmed(row(0, 1)).substr(0, 7), "Orbmend");
    EXPECT_EQ(trimmed(field(0)), "bulletin.txt");
    EXPECT_EQ(flist.count, 0) << "nothing was listed";
}

TEST_F(Prompt, PickMergedWithTheDirectoryWhileTheTypedPatternStays) {
    ASSERT_EQ(mkdir("data", 0755), 0);
    touch("data/NEWS.TXT");
    touch("data/OLD.TXT");
    touch("data/amsat.txt");
    touch("data/x.dat");
    touch("TOP.TXT");
    retype("data/*.TXT", 3);  // an empty buffer starts as *.*
    // Keys 0 to 2 erase, 3 to 12 type the pattern and 13 is Enter, so snapshot 14 is the chooser's
    // first screen. Right then moves from amsat.txt to NEWS.TXT.
    con.key(K_ENTER).ext(SC_RIGHT).key(K_ENTER);
    EXPECT_EQ(getfname("Keplerian Data", typed, text, 65), 0);
    EXPECT_STREQ(text, "data/NEWS.TXT");
    EXPECT_STREQ(typed, "data/*.TXT");
    // The chooser showed the three matches of data/ in name order.
    const ScreenModel& m = con.snaps.at(14);
    // Cells are 13 columns apart from column 2 on. The lower-case amsat.txt matches *.TXT and
    // sorts before NEWS.TXT, so neither the match nor the order regards case; the blank fourth
    // cell shows that x.dat and TOP.TXT stayed out.
    EXPECT_EQ(snap_text(m, 2, 3, 8), "amsat.tx");
    EXPECT_EQ(snap_text(m, 15, 3, 8), "NEWS.TXT");
    EXPECT_EQ(snap_text(m, 28, 3, 8), "OLD.TXT ");
    EXPECT_EQ(snap_text(m, 41, 3, 8), "        ");
    EXPECT_TRUE(snap_blank(screen())) << "the chooser cleared the screen";
    EXPECT_EQ(flist.next, nullptr);
}

TEST_F(Prompt, EmptyBufferShownAsStarDotStar) {
    touch("only.txt");
    con.key(K_ENTER).key(K_ENTER);
    // A null `typed` is accepted by a caller that has no use for the pattern.
    EXPECT_EQ(getfname("List", nullptr, text, 65), 0);
    EXPECT_EQ(trimmed(field(0)), "*.*");
    EXPECT_STREQ(text, "only.txt");
}

TEST_F(Prompt, NoMatchOffersStarDotStarInTheSameDirectory) {
    ASSERT_EQ(mkdir("data", 0755), 0);
    touch("data/a.txt");
    const struct {
        const char* what;
        const char* type;
        const char* next_default;
    } cases[] = {
        {"pattern without matches", "*.XYZ", "*.*"},
        {"in a directory", "data/*.XYZ", "data/*.*"},
        {"missing directory", "gone/x*", "gone/*.*"},
        {"erased default", "", "*.*"},
        {"blanks only", "   ", "*.*"},
    };
    for (const auto& c : cases) {
        // A console of its own for each case, so that snaps.back() is this case's second prompt,
        // taken just before Esc.
        ScriptConsole k;
        text[0] = '\0';
        for (int i = 0; i < 3; i++) k.key(K_BS);  // the *.* an empty buffer shows
        k.type(c.type).key(K_ENTER).key(K_ESC);
        EXPECT_EQ(getfname("Keplerian Data", typed, text, 65), -1) << c.what;
        const ScreenModel& again = k.snaps.back();
        EXPECT_EQ(trimmed(snap_text(again, 1, 9, 80)), "No matching files in directory") << c.what;
        EXPECT_EQ(trimmed(snap_text(again, 1, 7, 70)), c.next_default) << c.what;
        EXPECT_EQ(trimmed(snap_text(again, 1, 6, 80)), "Enter Keplerian Data file name:  <Esc to abort>") << c.what;
        std::string stripped = c.type;
        while (!stripped.empty() && stripped.back() == ' ') stripped.pop_back();
        // `typed` keeps the entry itself, empty for the last two cases, while `text` moves on to
        // the new default even though the call ends with -1.
        EXPECT_EQ(std::string(typed), stripped) << c.what;
        EXPECT_STREQ(text, c.next_default) << c.what;
    }
}

// A directory's name alone, with its slash, lists what it holds at once.
TEST_F(Prompt, ADirectoryWithItsSlashIsListedAtOnce) {
    ASSERT_EQ(mkdir("data", 0755), 0);
    touch("data/a.txt");
    touch("other.txt");
    text[0] = '\0';
    for (int i = 0; i < 3; i++) con.key(K_BS);
    con.type("data/").key(K_ENTER).key(K_ENTER);
    EXPECT_EQ(getfname("Keplerian Data", typed, text, 65), 0);
    EXPECT_TRUE(con.keys.empty());
    EXPECT_STREQ(text, "data/a.txt");
    // Unlike an erased default, which leaves `typed` empty, a bare directory is stored with the
    // *.* that was added to it.
    EXPECT_STREQ(typed, "data/*.*");
    const ScreenModel& chooser = con.snaps.back();
    EXPECT_EQ(snap_text(chooser, 2, 3, 8), "a.txt   ");
    EXPECT_EQ(trimmed(snap_text(chooser, 1, 9, 80)), "");
}

TEST_F(Prompt, EscInTheEditorTouchesNothing) {
    std::strcpy(text, "old.txt");
    // Set to a known value first, so that a write to it before the Esc would show.
    std::strcpy(typed, "old.txt");
    con.type("xx").key(K_ESC);
    EXPECT_EQ(getfname("ZN Kep", typed, text, 65), -1);
    EXPECT_STREQ(typed, "old.txt");
}

TEST_F(Prompt, EscInTheChooserKeepsThePatternAndNoChunk) {
    // A page holds 132 names, so 140 need a second one, and PgDn brings it up before Esc. The
    // check of flist.next then shows that leaving by Esc drops the further chunk as a pick does.
    touch_numbered(140, "F", ".TXT");
    retype("*.TXT", 3);
    con.key(K_ENTER).ext(SC_PGDN).key(K_ESC);
    EXPECT_EQ(getfname("ZN Kep", typed, text, 65), -1);
    EXPECT_STREQ(typed, "*.TXT");
    EXPECT_EQ(flist.next, nullptr);
    EXPECT_TRUE(snap_blank(screen()));
}

TEST_F(Prompt, NoChunkOfAnEarlierListingSurvives) {
    touch_numbered(140, "OLD", ".TXT");
    ASSERT_EQ(mkdir("small", 0755), 0);
    touch("small/a.txt");
    touch("small/b.txt");
    // First prompt: pick from the second page of a long listing.
    retype("*.TXT", 3);
    con.key(K_ENTER).ext(SC_PGDN).key(K_ENTER);
    ASSERT_EQ(getfname("List", typed, text, 65), 0);
    // The first name of the second page: 000 to 131 fill the first.
    EXPECT_STREQ(text, "OLD132.TXT");
    EXPECT_EQ(flist.next, nullptr);
    // Second prompt: PgDn finds no further page, so it acts like Home.
    ScriptConsole k;
    std::strcpy(text, "small/*");
    k.key(K_ENTER).ext(SC_PGDN).ext(SC_END).key(K_ENTER);
    ASSERT_EQ(getfname("List", typed, text, 65), 0);
    EXPECT_STREQ(text, "small/b.txt");
    const ScreenModel& m = k.snaps.at(1);
    EXPECT_EQ(snap_text(m, 2, 3, 6), "a.txt ");
    EXPECT_EQ(snap_text(m, 15, 3, 6), "b.txt ");
    EXPECT_EQ(snap_text(m, 28, 3, 6), "      ");
    EXPECT_EQ(snap_text(m, 73, 25, 4), "    ");
    EXPECT_EQ(chain_names(&flist), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(Prompt, LongNamePickedWhole) {
    std::string longname = "a_rather_long_bulletin_name_2026.txt";
    touch(longname);
    retype("*", 3);
    con.key(K_ENTER).key(K_ENTER);
    EXPECT_EQ(getfname("Keplerian Data", typed, text, 65), 0);
    EXPECT_EQ(std::string(text), longname);
    // The cell shortens the name to 12 characters, "a_", "~" and the last nine, and leaves its
    // 13th column blank; the result above is still the full name.
    EXPECT_EQ(snap_text(con.snaps.at(5), 2, 3, 13), "a_~_2026.txt ");
}

TEST_F(Prompt, MergedNameTooLongIsRefused) {
    ASSERT_EQ(mkdir("d", 0755), 0);
    std::string longname(70, 'n');
    touch("d/" + longname);
    retype("d/*", 3);
    con.key(K_ENTER).key(K_ENTER).key(K_ESC);
    EXPECT_EQ(getfname("Keplerian Data", typed, text, 65), -1);
    const ScreenModel& again = con.snaps.back();
    std::string msg = trimmed(snap_text(again, 1, 9, 80));
    // The prefix takes 20 columns, which leaves 60 for the name: its first 14 characters, here
    // "d/" and 12 n, then "~" and its last 45.
    EXPECT_EQ(msg, "File name too long: d/" + std::string(12, 'n') + "~" + std::string(45, 'n'));
    EXPECT_EQ(msg.size(), 80u);
    EXPECT_EQ(trimmed(snap_text(again, 1, 7, 70)), "d/*") << "the typed text is the next default";
    EXPECT_EQ(flist.next, nullptr);
}

TEST_F(Prompt, MergedDefaultTooLongIsRefused) {
    std::string missing(61, 'd');
    // The entry itself is within the limit, but swapping "?" for "*.*" makes the next default 65
    // characters, which is refused. The old entry therefore stays as the default.
    std::string pat = missing + "/?";  // 63 characters, in a directory that does not exist
    retype(pat, 3);
    con.key(K_ENTER).key(K_ESC);
    EXPECT_EQ(getfname("Keplerian Data", typed, text, 65), -1);
    const ScreenModel& again = con.snaps.back();
    EXPECT_EQ(trimmed(snap_text(again, 1, 9, 80)),
              "File name too long: " + missing.substr(0, 14) + "~" + missing.substr(0, 41) + "/*.*");
    EXPECT_EQ(trimmed(snap_text(again, 1, 7, 70)), pat);
    EXPECT_EQ(std::string(text), pat);
}

TEST_F(Prompt, TypedNameTooLongIsRefused) {
    std::string name(70, 'x');
    retype(name, 3);
    con.key(K_ENTER);
    for (int i = 0; i < 10; i++) con.key(K_BS);
    con.key(K_ENTER);
    // The buffer size of 81 lets the editor take all 70 characters, so the refusal comes from the
    // limit on names and not from the field. `typed` has 65 bytes, which the refused name would
    // overrun.
    EXPECT_EQ(getfname("Keplerian Data", typed, text, 81), 0);
    const ScreenModel& again = con.snaps.at(74);
    EXPECT_EQ(trimmed(snap_text(again, 1, 9, 80)),
              "File name too long: " + std::string(14, 'x') + "~" + std::string(45, 'x'));
    EXPECT_EQ(trimmed(snap_text(again, 1, 7, 80)), name);
    EXPECT_EQ(std::string(text), std::string(60, 'x'));
    EXPECT_EQ(std::string(typed), std::string(60, 'x')) << "the refused text was never stored";
}

TEST_F(Prompt, NameOfExactlyTheLimitIsTaken) {
    // Again with room for 80 characters in the field, so that FNAME_MAX alone decides; a check
    // that refused the limit itself would fail here.
    std::string name(FNAME_MAX, 'y');
    retype(name, 3);
    con.key(K_ENTER);
    EXPECT_EQ(getfname("Keplerian Data", typed, text, 81), 0);
    EXPECT_EQ(std::string(text), name);
    EXPECT_EQ(std::string(typed), name);
}

}  // namespace
