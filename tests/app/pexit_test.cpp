/*
 * Checks how the program ends: pexit saves the files whose change flag is set, closes the streams,
 * restores the screen and leaves with a code. The fixture fills a blank set of 100 slots with one
 * known satellite in slot 3, by which a saved or rescued file is recognised. Tests set the names
 * and flags, call exit_code and then look at the files, the screen or the captured error text.
 * When a save fails the code is 2 and the working set goes to a rescue pair. The header that shows
 * the file names is tested here too, as it draws on the same names and flags.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/pexit.h"
#include "shell/header.h"
#include "store/records.h"
#include "store/slots.h"
#include "support/fsfail.h"
#include "support/harness.h"
#include "support/script_console.h"
#include "support/slotdata.h"

namespace {

class Exit : public ::testing::Test {
protected:
    // The slots are cleared first and slot 3 is filled afterwards; the other way round, clrzn
    // would wipe the known values.
    void SetUp() override {
        reset_program_state();
        clrzn(znsn, znkep, 0, 99);
        std::strcpy(znsn[3].name, "AO-10");
        znkep[3].erev = 4242;
    }
    // Leaving is seen as an exception, so the test process lives on. A result of -1 means that
    // pexit came back, which no test expects; a failed save gives 2 although 0 was passed in.
    int exit_code() {
        try {
            pexit(0);
        } catch (const ExitCalled& e) {
            return e.code;
        }
        return -1;
    }
    // The framework builds a new fixture object for each test, so no test sees the files or the
    // screen of another.
    TempDir dir;
    ScriptConsole con;
};

TEST_F(Exit, WritesOnlyFlaggedFiles) {
    const struct {
        int sflag, kflag;
        bool names, keps;
    } cases[] = {{0, 0, false, false}, {1, 1, true, true}, {1, 0, true, false}, {0, 1, false, true}};
    for (auto& c : cases) {
        // Removes what the previous case wrote, or an old file would pass for one written now.
        unlink("stnmfile");
        unlink("kepfile");
        sf.chflag = static_cast<int16_t>(c.sflag);
        kf.chflag = static_cast<int16_t>(c.kflag);
        EXPECT_EQ(exit_code(), 0);
        EXPECT_EQ(file_exists("stnmfile"), c.names);
        EXPECT_EQ(file_exists("kepfile"), c.keps);
        if (c.names) {
            std::string s = read_file("stnmfile");
            // The file holds 100 records of 36 bytes, so slot 3 begins at byte 108.
            ASSERT_EQ(s.size(), 3600u);
            // The length is given because the string would otherwise end at its null byte, which
            // has to be compared too.
            EXPECT_EQ(s.substr(3 * 36, 6), std::string("AO-10\0", 6));
        }
        if (c.keps) {
            std::string k = read_file("kepfile");
            // The file holds 100 records of 178 bytes, so slot 3 begins at byte 3 * 178 = 534.
            ASSERT_EQ(k.size(), 17800u);
            kepfile rec;
            decode_kepfile(reinterpret_cast<const uint8_t*>(k.data()) + 3 * 178, rec);
            EXPECT_EQ(rec.erev, 4242);
        }
    }
}

TEST_F(Exit, NameFileIsWrittenBeforeKepFile) {
    sf.chflag = kf.chflag = 1;
    EXPECT_EQ(exit_code(), 0);
    struct stat s, k;
    ASSERT_EQ(stat("stnmfile", &s), 0);
    ASSERT_EQ(stat("kepfile", &k), 0);
    // Both times are turned into nanoseconds, so 5 s and 7 ns become 5000000007. Equal times are
    // accepted, because a file system may stamp two quick writes alike.
    EXPECT_LE(s.st_mtim.tv_sec * 1000000000LL + s.st_mtim.tv_nsec, k.st_mtim.tv_sec * 1000000000LL + k.st_mtim.tv_nsec);
}

TEST_F(Exit, RestoresScreenAndClosesStreams) {
    write_file("bulletin.txt", "x");
    df.chan = std::fopen("bulletin.txt", "r");
    lf.chan = std::fopen("list", "a");
    // The colour, the cursor and the text are all changed first, so that the checks below prove
    // they were put back and not merely left alone.
    textattr(112);
    setcursortype(CURSOR_HIDDEN);
    cputs("something");
    EXPECT_EQ(exit_code(), 0);
    EXPECT_EQ(df.chan, nullptr);
    EXPECT_EQ(lf.chan, nullptr);
    EXPECT_EQ(screen().attr, 7);
    EXPECT_EQ(screen().cursor, CURSOR_NORMAL);
    EXPECT_EQ(screen_line(1), "");
}

// The pair is saved as one step: when one file cannot be written, neither is
// replaced, each is reported, and the working set goes to a rescue pair in
// the files' directory.
TEST_F(Exit, UnwritableFileIsReportedAndNeitherIsReplaced) {
    // A regular file used as a directory gives "Not a directory", while a missing directory gives
    // "No such file or directory". The cases thus fail with different reasons, once on the name
    // file and once on the Kep file.
    write_file("plain", "x");
    write_file("kepfile", "old kep");
    const struct {
        const char *sname, *kname, *names_line, *keps_line, *kept;
    } cases[] = {
        {"plain/stnmfile", "kepfile", "orbmend: cannot write plain/stnmfile: Not a directory\n",
         "orbmend: cannot write kepfile: left as it was, as the other file failed\n", "kepfile"},
        {"stnmfile", "nodir/kepfile", "orbmend: cannot write stnmfile: left as it was, as the other file failed\n",
         "orbmend: cannot write nodir/kepfile: No such file or directory\n", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.sname);
        std::strcpy(sf.name, c.sname);
        std::strcpy(kf.name, c.kname);
        sf.chflag = kf.chflag = 1;
        testing::internal::CaptureStderr();
        int code = exit_code();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2);
        EXPECT_NE(err.find(c.names_line), std::string::npos) << err;
        EXPECT_NE(err.find(c.keps_line), std::string::npos) << err;
        // The old content must survive in both cases, also where the Kep file was the one that
        // could have been written.
        EXPECT_EQ(read_file("kepfile"), "old kep");
        EXPECT_FALSE(file_exists("stnmfile"));
    }
    // Each rescue took the next number in the first place that took it: the
    // name file's directory, "." for both cases.
    EXPECT_NE(read_file("./stnmfile.rescue-1").size(), 0u);
    sat_name sn[NSLOTS];
    kepfile kep[NSLOTS];
    // Each case left its own numbered pair. Both must read back as full sets of 100 with the known
    // values in slot 3, so a rescue is a usable pair and not just a pair of files.
    for (const char* n : {"1", "2"}) {
        SCOPED_TRACE(n);
        ASSERT_EQ(read_names((std::string("stnmfile.rescue-") + n).c_str(), sn), 100u);
        ASSERT_EQ(read_keps((std::string("kepfile.rescue-") + n).c_str(), kep), 100u);
        EXPECT_STREQ(sn[3].name, "AO-10");
        EXPECT_EQ(kep[3].erev, 4242);
    }
}

TEST_F(Exit, RescueSaysWhereTheWorkingSetIs) {
    std::strcpy(sf.name, "nodir/stnmfile");
    sf.chflag = kf.chflag = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_code(), 2);
    std::string err = testing::internal::GetCapturedStderr();
    // The whole text is compared, which also fixes the order: the name file, the Kep file, then
    // where the rescue is.
    EXPECT_EQ(err,
              "orbmend: cannot write nodir/stnmfile: No such file or directory\n"
              "orbmend: cannot write kepfile: left as it was, as the other file failed\n"
              "orbmend: the working set is kept in ./stnmfile.rescue-1 and ./kepfile.rescue-1\n");
    EXPECT_FALSE(file_exists("kepfile"));
}

// Sets an environment variable for the length of a test.
class EnvVar {
public:
    EnvVar(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        // Keeps a copy, since the pointer from getenv need not stay good after the setenv that
        // follows.
        if (had_) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    // A variable that was not set before is removed again, because an empty value is not the same
    // as none.
    ~EnvVar() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }
    // A copy would restore the variable a second time, perhaps after someone else had changed it.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::string old_;
    bool had_;
};

// The first place that takes the pair: the name file's directory, the Kep
// file's, $HOME, then the temporary directory. An earlier rescue is never
// overwritten.
TEST_F(Exit, RescueGoesToTheFirstPlaceThatTakesIt) {
    ASSERT_EQ(mkdir("kdir", 0755), 0);
    ASSERT_EQ(mkdir("home", 0755), 0);
    ASSERT_EQ(mkdir("tmp", 0755), 0);
    write_file("kdir/kepfile", "changed by someone else");
    EnvVar tmpdir("TMPDIR", dir.file("tmp"));
    // The order of the rows matters. The second and third are the same, so the third finds number
    // 1 taken and gets 2. In the fourth both files are called "zn" and would collide in one
    // directory, so the Kep file's rescue becomes "zn.kep". The last has no usable home and falls
    // through to the temporary directory.
    const struct {
        const char *sname, *kname, *home, *names_rescue, *keps_rescue;
    } cases[] = {
        {"nodir/stnmfile", "kdir/kepfile", "home", "kdir/stnmfile.rescue-1", "kdir/kepfile.rescue-1"},
        {"nodir/stnmfile", "nodir/kepfile", "home", "home/stnmfile.rescue-1", "home/kepfile.rescue-1"},
        {"nodir/stnmfile", "nodir/kepfile", "home", "home/stnmfile.rescue-2", "home/kepfile.rescue-2"},
        {"nodir/zn", "nodir2/zn", "home", "home/zn.rescue-1", "home/zn.kep.rescue-1"},
        {"nodir/stnmfile", "nodir/kepfile", "nohome", "tmp/stnmfile.rescue-1", "tmp/kepfile.rescue-1"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.names_rescue);
        // Made inside the loop, so that each case gets its own home and the old value is back
        // before the next.
        EnvVar home("HOME", dir.file(c.home));
        std::strcpy(sf.name, c.sname);
        std::strcpy(kf.name, c.kname);
        sf.chflag = kf.chflag = 1;
        seen_missing(kf.seen);
        testing::internal::CaptureStderr();
        EXPECT_EQ(exit_code(), 2);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string(c.names_rescue) + " and "), std::string::npos) << err;
        EXPECT_NE(err.find(std::string(c.keps_rescue) + "\n"), std::string::npos) << err;
        EXPECT_EQ(read_file(c.names_rescue).size(), 3600u);
        EXPECT_EQ(read_file(c.keps_rescue).size(), 17800u);
    }
    EXPECT_EQ(read_file("kdir/kepfile"), "changed by someone else");
}

// Root's save refuses another user's link to root's file, says so in the
// words of the screen, and rescues the working set.
TEST_F(Exit, ALinkAnotherUserPlantedIsReportedAndRescued) {
    if (geteuid() != 0) GTEST_SKIP() << "only root follows another user's links here";
    write_file("system-file", "root's file");
    ASSERT_EQ(symlink("system-file", "kepfile"), 0);
    // lchown changes the owner of the link itself; chown would follow it and give away the target
    // instead.
    ASSERT_EQ(lchown("kepfile", NOBODY, NOBODY), 0);
    sf.chflag = kf.chflag = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_code(), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("orbmend: Not writing through a link owned by another user: kepfile\n"), std::string::npos)
        << err;
    EXPECT_NE(err.find("the working set is kept in ./stnmfile.rescue-1 and ./kepfile.rescue-1"), std::string::npos)
        << err;
    EXPECT_EQ(read_file("system-file"), "root's file");
    EXPECT_FALSE(file_exists("stnmfile"));
}

TEST_F(Exit, NoPlaceForARescueIsReported) {
    // With both variables pointing to a directory that was never made, and both files in "nodir",
    // none of the four places can take the pair.
    EnvVar home("HOME", dir.file("gone"));
    EnvVar tmpdir("TMPDIR", dir.file("gone"));
    std::strcpy(sf.name, "nodir/stnmfile");
    std::strcpy(kf.name, "nodir/kepfile");
    sf.chflag = kf.chflag = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_code(), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("orbmend: no rescue files could be written: No such file or directory\n"), std::string::npos)
        << err;
}

TEST_F(Exit, HeaderShowsNamesAndIntensities) {
    std::strcpy(df.name, "a.txt");
    std::strcpy(sf.name, "n");
    std::strcpy(kf.name, "k");
    lf.name[0] = '\0';
    // Only the Kep file is flagged, which is enough to brighten the row that the two names share:
    // row 3 has attribute 15, the others 7.
    kf.chflag = 1;
    pheader(1);
    EXPECT_EQ(screen_line(2), "Using a.txt as Keplerian Data file");
    EXPECT_EQ(screen_line(3), "Using n and k as Zenora files");
    EXPECT_EQ(screen_line(4), "Using <No File> as List file");
    EXPECT_NE(screen_line(1).find("Orbmend"), std::string::npos);
    EXPECT_EQ(screen_attr_at(1, 1), 7);
    EXPECT_EQ(screen_attr_at(1, 2), 7);
    EXPECT_EQ(screen_attr_at(1, 3), 15);
    EXPECT_EQ(screen_attr_at(1, 4), 7);
    EXPECT_EQ(screen().cx, 1);
    // The cursor ends at the start of row 5, just below the header.
    EXPECT_EQ(screen().cy, 5);

    // Without clearing, only the header rows are redrawn.
    gotoxy(1, 10);
    cputs("kept");
    // The flag moves from the Kep file to the list file, so row 3 must fall back to 7 and row 4
    // rise to 15 without a clear.
    kf.chflag = 0;
    lf.chflag = 1;
    pheader(0);
    EXPECT_EQ(screen_line(10), "kept");
    EXPECT_EQ(screen_attr_at(1, 3), 7);
    EXPECT_EQ(screen_attr_at(1, 4), 15);
}

}  // namespace

namespace {
TEST_F(Exit, HeaderNeverLetsANameMoveTheCursor) {
    // The carriage return, the line feed and the bell would each act on a terminal. Each becomes
    // one '?', the bell stays silent, and row 3 is still where it belongs.
    std::strcpy(df.name, "a\r\nb\x07");
    pheader(1);
    EXPECT_EQ(screen_line(2), "Using a??b? as Keplerian Data file");
    EXPECT_EQ(con.bells, 0);
    EXPECT_EQ(screen_line(3), "Using stnmfile and kepfile as Zenora files");
}
}  // namespace

namespace {
// A name picked from a directory may hold control bytes; the report after the
// screen is restored must not send them to the terminal.
TEST_F(Exit, ReportedNameNeverCarriesControlBytes) {
    std::strcpy(sf.name, "nodir\x1b[2J\x07/stnmfile");
    std::strcpy(kf.name, "nodir/kep\rfile");
    sf.chflag = kf.chflag = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(exit_code(), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot write nodir?[2J?/stnmfile: "), std::string::npos) << err;
    EXPECT_NE(err.find("cannot write nodir/kep?file: "), std::string::npos) << err;
    // Only newlines and printable ASCII may appear. A byte above 0x7F fails as well, being either
    // negative or too large, depending on whether char is signed.
    for (char c : err) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << static_cast<int>(c);
}
}  // namespace
