/*
 * Drives znfopen with scripted keys, from the file-name prompt by way of the directory chooser to
 * an open stream in the global df. The keys are queued before the call, because the call itself
 * consumes them. Afterwards a test checks the result, the names left in df, and con.snaps, which
 * holds the screen as it stood at each key read; an index into it is therefore the number of keys
 * read before.
 */
#include "files/znfopen.h"

#include <sys/stat.h>
#include <unistd.h>

#include "chooser_support.h"
#include "listing_support.h"
#include "platform/keys.h"

namespace {

class Open : public ListingTest {
protected:
    // The base set-up comes first, so that its reset of the program state cannot undo the names
    // given here. The prompt then starts with the 12 characters of bulletin.txt, hence erase(12)
    // in the tests.
    void SetUp() override {
        ListingTest::SetUp();
        std::strcpy(df.dname, "bulletin.txt");
        std::strcpy(df.name, "bulletin.txt");
        df.chan = nullptr;
    }
    // A successful open leaves its stream in df, which outlives the test, so it is closed here and
    // the pointer cleared.
    void TearDown() override {
        if (df.chan) std::fclose(df.chan);
        df.chan = nullptr;
        ListingTest::TearDown();
    }
    void erase(size_t n) {
        for (size_t i = 0; i < n; i++) con.key(K_BS);
    }
    static std::string trimmed(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    ScriptConsole con;
};

TEST_F(Open, TypedNameOpened) {
    touch("bulletin.txt", "DATA\n");
    con.key(K_ENTER);
    EXPECT_EQ(znfopen(&df, "rt", "Keplerian Data"), 0);
    EXPECT_STREQ(df.name, "bulletin.txt");
    EXPECT_STREQ(df.dname, "bulletin.txt");
    ASSERT_NE(df.chan, nullptr);
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, df.chan), nullptr);
    EXPECT_STREQ(line, "DATA\n");
}

TEST_F(Open, MissingNameReportedAndStarDotStarOffered) {
    erase(12);
    con.type("NOSUCH.TXT").key(K_ENTER).key(K_ESC);
    EXPECT_EQ(znfopen(&df, "rt", "Keplerian Data"), -1);
    // The last read is the Esc at the second prompt: row 9 has the message of the failed try, row
    // 7 the new offer.
    const ScreenModel& again = con.snaps.back();
    EXPECT_EQ(trimmed(snap_text(again, 1, 9, 80)), "Cannot Open file: NOSUCH.TXT (No such file)");
    EXPECT_EQ(trimmed(snap_text(again, 1, 7, 70)), "*.*");
    // The name that failed stays in df.name; what the prompt shows has become the pattern.
    EXPECT_STREQ(df.name, "NOSUCH.TXT");
    EXPECT_STREQ(df.dname, "*.*");
    EXPECT_EQ(df.chan, nullptr);
}

TEST_F(Open, DirectoryIsNotOpened) {
    ASSERT_EQ(mkdir("adir", 0755), 0);
    touch("real.txt", "x");
    erase(12);
    // "adir" fails like a missing file; the listing of *.* then holds only the file.
    con.type("adir").key(K_ENTER).key(K_ENTER).key(K_ENTER);
    // The first Enter ends adir, the second accepts the offered pattern and the third picks
    // real.txt in the chooser.
    EXPECT_EQ(znfopen(&df, "rt", "Keplerian Data"), 0);
    // 12 backspaces, 4 letters and Enter are reads 0 to 16, so snapshot 17 is the second prompt,
    // still untouched.
    const ScreenModel& again = con.snaps.at(17);
    EXPECT_EQ(trimmed(snap_text(again, 1, 9, 80)), "Cannot Open file: adir (Is a directory)");
    EXPECT_EQ(trimmed(snap_text(again, 1, 7, 70)), "*.*");
    EXPECT_STREQ(df.name, "real.txt");
    EXPECT_STREQ(df.dname, "*.*");
    EXPECT_NE(df.chan, nullptr);
}

TEST_F(Open, PipeIsNotOpenedAndNothingWaits) {
    // Opening a pipe for reading normally blocks until a writer comes, so a plain open would hang
    // this test rather than fail it.
    ASSERT_EQ(mkfifo("pipe.txt", 0644), 0);
    erase(12);
    con.type("pipe.txt").key(K_ENTER).key(K_ESC);
    EXPECT_EQ(znfopen(&df, "rt", "Keplerian Data"), -1);
    EXPECT_EQ(trimmed(snap_text(con.snaps.back(), 1, 9, 80)), "Cannot Open file: pipe.txt (not a regular file)");
    EXPECT_EQ(df.chan, nullptr);
}

// The bulletin prompt of UPDATE and RELOAD refuses a file of the pair and
// the list file, as FILE OPEN does: the bulletin keeps its name, and the
// next prompt offers the directory.
TEST_F(Open, AFileInAnotherRoleIsRefused) {
    touch("bulletin.txt", "DATA\n");
    touch("kepdata.dmp", "dump\n");
    // The second case reaches the list file by another spelling of its path, so comparing the
    // strings would not be enough; its message gives both spellings.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"kepdata.dmp", "The bulletin and the list file are the same file: kepdata.dmp"},
        {"./kepdata.dmp", "The bulletin and the list file are the same file: ./kepdata.dmp, kepdata.dmp"},
        {"stnmfile", "The satellite name file and the bulletin are the same file: stnmfile"},
        {"kepfile", "The Kep file and the bulletin are the same file: kepfile"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::strcpy(df.dname, "bulletin.txt");
        std::strcpy(df.name, "bulletin.txt");
        // Takes over from the fixture's con until the end of the pass, so each case has its own
        // keys and snapshots.
        ScriptConsole refused;
        for (int i = 0; i < 12; i++) refused.key(K_BS);
        refused.type(c.typed).key(K_ENTER).key(K_ESC);
        EXPECT_EQ(znfopen(&df, "rt", "Keplerian Data"), -1);
        EXPECT_EQ(trimmed(snap_text(refused.snaps.back(), 1, 9, 80)), c.message);
        EXPECT_EQ(trimmed(snap_text(refused.snaps.back(), 1, 7, 70)), "*.*");
        EXPECT_STREQ(df.name, "bulletin.txt");
        EXPECT_EQ(df.chan, nullptr);
    }
    // Another name is taken after the refusal.
    ScriptConsole retyped;
    for (int i = 0; i < 12; i++) retyped.key(K_BS);
    // The field holds the three characters *.* after the refusal, hence three backspaces.
    retyped.type("kepdata.dmp").key(K_ENTER).key(K_BS).key(K_BS).key(K_BS);
    retyped.type("bulletin.txt").key(K_ENTER);
    EXPECT_EQ(znfopen(&df, "rt", "Keplerian Data"), 0);
    EXPECT_STREQ(df.name, "bulletin.txt");
    EXPECT_NE(df.chan, nullptr);
}

TEST_F(Open, PickThatCannotBeOpenedKeepsThePattern) {
    // Sorts before stays.txt, so the chooser opens with its cursor on this file.
    touch("gone.txt");
    touch("stays.txt", "ok");
    erase(12);
    con.type("*.txt").key(K_ENTER);
    // The first pick vanishes before it is opened.
    const int at = static_cast<int>(con.keys.size());
    // Here at is 12 + 5 + 1 = 18, and reads counts the reads already done, so the file goes at the
    // Enter that picks it, when it has already been listed.
    con.before_read = [&](int) {
        if (con.reads == at) unlink("gone.txt");
    };
    con.key(K_ENTER).key(K_ENTER).key(K_ENTER);
    EXPECT_EQ(znfopen(&df, "rt", "Keplerian Data"), 0);
    // Snapshot 18 is the chooser, 19 the prompt that follows the failed pick.
    const ScreenModel& again = con.snaps.at(19);
    EXPECT_EQ(trimmed(snap_text(again, 1, 9, 80)), "Cannot Open file: gone.txt (No such file)");
    EXPECT_EQ(trimmed(snap_text(again, 1, 7, 70)), "*.txt");
    EXPECT_STREQ(df.dname, "*.txt");
    EXPECT_STREQ(df.name, "stays.txt");
    EXPECT_NE(df.chan, nullptr);
}

TEST_F(Open, EmptyDisplayNameOffersStarDotStar) {
    df.dname[0] = '\0';
    touch("one.txt");
    con.key(K_ENTER).key(K_ENTER);
    EXPECT_EQ(znfopen(&df, "rt", "Keplerian Data"), 0);
    EXPECT_EQ(trimmed(snap_text(con.snaps.at(0), 1, 7, 70)), "*.*");
    EXPECT_STREQ(df.name, "one.txt");
    EXPECT_STREQ(df.dname, "*.*");
}

TEST_F(Open, EscInTheChooser) {
    touch("a.txt");
    erase(12);
    con.type("*.txt").key(K_ENTER).key(K_ESC);
    EXPECT_EQ(znfopen(&df, "rt", "Keplerian Data"), -1);
    EXPECT_STREQ(df.dname, "*.txt");
    // Giving up keeps the typed pattern for display but does not touch the file name.
    EXPECT_STREQ(df.name, "bulletin.txt");
    EXPECT_EQ(df.chan, nullptr);
    EXPECT_EQ(flist.next, nullptr);
}

}  // namespace
