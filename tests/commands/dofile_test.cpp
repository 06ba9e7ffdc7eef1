#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "app/pexit.h"
#include "commands/commands.h"
#include "commands/dofile.h"
#include "platform/keys.h"
#include "readers/scratch.h"
#include "save/steps.h"
#include "shell/header.h"
#include "shell/loadzn.h"
#include "shell/notice.h"
#include "store/slots.h"
#include "store/tables.h"
#include "store/znfiles.h"
#include "support/fsfail.h"
#include "support/harness.h"
#include "support/killed_save.h"
#include "support/script_console.h"
#include "support/slotdata.h"

namespace {

// What the commands of these tests leave for the next, and the report of the last run.
session ss;
UpdReport last_report;

// FILE, its message kept for the main menu's next screen as the main loop keeps it.
void file_cmd() { ss.told = dofile(ss); }

sat_name file_sn[NSLOTS];
kepfile file_kep[NSLOTS];

// What a name file or a Kep file on disk holds, read back through the readers.
struct OnDisk {
    sat_name sn[NSLOTS];
    kepfile kep[NSLOTS];
};

bool names_hold(const char* path, const char* tag) {
    static OnDisk d;
    if (read_names(path, d.sn) != NSLOTS) return false;
    for (int i = 0; i < NSLOTS; i++)
        if (!name_is(d.sn[i], tag, i)) return false;
    return true;
}

// The Kep records of fill_distinct carry erev 1000 + i; `erev0` tells the two fills apart.
bool keps_hold(const char* path, int erev0) {
    static OnDisk d;
    if (read_keps(path, d.kep) != NSLOTS) return false;
    for (int i = 0; i < NSLOTS; i++)
        if (d.kep[i].erev != erev0 + i) return false;
    return true;
}

long long mtime_ns(const char* path) {
    struct stat st;
    if (stat(path, &st) != 0) return -1;
    return st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

class FileCmd : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        ss.told = notice{};
        // Disk: FILE names, erev 1000 + i. Memory: MEM names, erev 5000 + i.
        fill_distinct(file_sn, file_kep, "FILE");
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
        fill_memory();
        write_file("bulletin.txt", "bulletin text\n");
        write_file("kepdata.dmp", "list text\n");
    }
    // Runs the command over the whole script, which it must use up.
    static void run(ScriptConsole& con) {
        file_cmd();
        EXPECT_TRUE(con.keys.empty()) << con.keys.size() << " keys left";
    }
    static void fill_memory() {
        fill_distinct(znsn, znkep, "MEM");
        for (int i = 0; i < NSLOTS; i++) znkep[i].erev = 5000 + i;
    }
    static bool memory_is_mem() {
        for (int i = 0; i < NSLOTS; i++)
            if (!name_is(znsn[i], "MEM", i) || znkep[i].erev != 5000 + i) return false;
        return true;
    }
    TempDir dir;
};

// The message an action left, as the main menu's screen shows it on row 23
// after the header; it is shown once only.
std::string told() {
    ScriptConsole con;
    pheader(1);
    notice_show(ss.told);
    std::string row = screen_line(23);
    pheader(1);
    notice_show(ss.told);
    EXPECT_EQ(screen_line(23), "") << "the message was shown twice";
    return row;
}

// Runs FILE with the keys, which it must use up; a message waits for none.
void file_action(const std::string& keys) {
    ScriptConsole con;
    con.type(keys);
    file_cmd();
    EXPECT_TRUE(con.keys.empty()) << con.keys.size() << " keys left";
}

// ---- menus ----

TEST_F(FileCmd, ActionMenuComesFirstUnderTheHeader) {
    ScriptConsole con;
    highvideo();
    EXPECT_THROW(file_cmd(), ScriptExhausted);
    EXPECT_EQ(screen_line(1).substr(0, 8), "Orbmend ");
    EXPECT_EQ(screen_line(3), "Using stnmfile and kepfile as Zenora files");
    EXPECT_EQ(screen_attr_at(1, 3), 7);
    const struct {
        const char* text;
        int col, row;
    } items[] = {{"OPEN", 38, 10}, {"CLOSE/UPDATE", 34, 11}, {"DELETE", 37, 12}, {"VIEW", 38, 13}, {"ABANDON", 36, 14}};
    for (auto& it : items)
        EXPECT_EQ(screen_text(it.col, it.row, static_cast<int>(std::strlen(it.text))), it.text) << it.text;
    EXPECT_EQ(screen_attr_at(38, 10), 112);
    EXPECT_EQ(screen_line(22), "Select Action or 0 to exit");
}

TEST_F(FileCmd, TypeMenuFollowsUnderAFreshHeader) {
    ScriptConsole con;
    con.type("2");
    EXPECT_THROW(file_cmd(), ScriptExhausted);
    EXPECT_EQ(screen_line(1).substr(0, 8), "Orbmend ");
    EXPECT_EQ(screen_line(4), "Using kepdata.dmp as List file");
    EXPECT_EQ(screen_line(10), "");  // the action menu is gone
    const struct {
        const char* text;
        int col, row;
    } items[] = {{"Keplerian Data File", 30, 11}, {"Zenora files", 34, 12}, {"List file", 35, 13}};
    for (auto& it : items)
        EXPECT_EQ(screen_text(it.col, it.row, static_cast<int>(std::strlen(it.text))), it.text) << it.text;
    EXPECT_EQ(screen_line(22), "Select File type or 0 to exit");
}

TEST_F(FileCmd, ZeroInTheActionMenuReturnsDoingNothing) {
    sf.chflag = kf.chflag = 1;
    ScriptConsole con;
    con.type("0");
    run(con);
    EXPECT_EQ(sf.chflag, 1);
    EXPECT_EQ(kf.chflag, 1);
    EXPECT_TRUE(names_hold("stnmfile", "FILE"));
    EXPECT_TRUE(keps_hold("kepfile", 1000));
}

TEST_F(FileCmd, ZeroInTheTypeMenuShowsTheActionMenuAgain) {
    sf.chflag = kf.chflag = 1;
    {
        ScriptConsole con;
        con.type("20");
        EXPECT_THROW(file_cmd(), ScriptExhausted);
        EXPECT_EQ(screen_line(1).substr(0, 8), "Orbmend ");
        EXPECT_EQ(screen_text(38, 10, 4), "OPEN");
        EXPECT_EQ(screen_line(22), "Select Action or 0 to exit");
    }
    {
        // Back in the action menu, 0 leaves with nothing done.
        ScriptConsole con;
        con.type("200");
        run(con);
        EXPECT_EQ(sf.chflag, 1);
        EXPECT_TRUE(names_hold("stnmfile", "FILE"));
    }
    {
        // And another action there is carried out.
        ScriptConsole con;
        con.type("2022");
        run(con);
        EXPECT_EQ(sf.chflag, 0);
        EXPECT_TRUE(names_hold("stnmfile", "MEM"));
    }
}

// ---- CLOSE/UPDATE ----

TEST_F(FileCmd, CloseWritesExactlyTheChangedZenoraFiles) {
    const struct { int sflag, kflag; } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sflag << c.kflag);
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
        // The files were rewritten behind the program's back: as in a new run,
        // it has not seen them yet.
        sf.seen = kf.seen = file_seen{};
        sf.chflag = static_cast<int16_t>(c.sflag);
        kf.chflag = static_cast<int16_t>(c.kflag);
        sf.chan = std::fopen("stnmfile", "rb");
        kf.chan = std::fopen("kepfile", "rb");
        ScriptConsole con;
        con.type("22");
        run(con);
        EXPECT_TRUE(names_hold("stnmfile", c.sflag ? "MEM" : "FILE"));
        EXPECT_TRUE(keps_hold("kepfile", c.kflag ? 5000 : 1000));
        EXPECT_EQ(sf.chflag, 0);
        EXPECT_EQ(kf.chflag, 0);
        EXPECT_EQ(sf.chan, nullptr);
        EXPECT_EQ(kf.chan, nullptr);
        EXPECT_STREQ(sf.name, "stnmfile");
        EXPECT_STREQ(kf.name, "kepfile");
        EXPECT_EQ(con.bells, 0);
        EXPECT_EQ(screen_line(9), "");
    }
}

TEST_F(FileCmd, CloseWithClearFlagsCreatesNothing) {
    unlink("stnmfile");
    unlink("kepfile");
    ScriptConsole con;
    con.type("22");
    run(con);
    EXPECT_FALSE(file_exists("stnmfile"));
    EXPECT_FALSE(file_exists("kepfile"));
}

TEST_F(FileCmd, CloseWritesTheNameFileBeforeTheKepFile) {
    sf.chflag = kf.chflag = 1;
    ScriptConsole con;
    con.type("22");
    run(con);
    long long s = mtime_ns("stnmfile"), k = mtime_ns("kepfile");
    ASSERT_GT(s, 0);
    ASSERT_GT(k, 0);
    EXPECT_LE(s, k);
}

TEST_F(FileCmd, CloseOfBulletinOrListFileOnlyClosesIt) {
    for (int type : {1, 3}) {
        SCOPED_TRACE(type);
        ifile& f = type == 1 ? df : lf;
        f.chan = std::fopen(f.name, "r");
        ASSERT_NE(f.chan, nullptr);
        f.chflag = 1;
        sf.chflag = kf.chflag = 1;
        ScriptConsole con;
        con.type("2").type(std::to_string(type));
        run(con);
        EXPECT_EQ(f.chan, nullptr);
        EXPECT_EQ(f.chflag, 0);
        EXPECT_EQ(read_file("bulletin.txt"), "bulletin text\n");
        EXPECT_EQ(read_file("kepdata.dmp"), "list text\n");
        // The Zenora files are not touched.
        EXPECT_EQ(sf.chflag, 1);
        EXPECT_EQ(kf.chflag, 1);
        EXPECT_TRUE(names_hold("stnmfile", "FILE"));
        EXPECT_TRUE(keps_hold("kepfile", 1000));
    }
}

// A write-back that fails is reported on the next screen, naming the first
// file that failed and why, and keeps memory marked newer; neither file of
// the pair is replaced.
TEST_F(FileCmd, FailedCloseIsShownAndKeepsTheChangeFlags) {
    write_file("plain", "a regular file\n");
    std::strcpy(sf.name, "plain/stnmfile");
    std::strcpy(kf.name, "nodir/kepfile");
    sf.chflag = kf.chflag = 1;
    file_action("22");
    EXPECT_EQ(screen_line(9), "");
    EXPECT_EQ(told(), "Nothing written: plain/stnmfile (Not a directory)");
    EXPECT_EQ(sf.chflag, 1);
    EXPECT_EQ(kf.chflag, 1);
    EXPECT_TRUE(memory_is_mem());
    EXPECT_EQ(read_file("plain"), "a regular file\n");
    // The header still shows unsaved changes.
    pheader(1);
    EXPECT_EQ(screen_attr_at(1, 3), 15);
    // Once the places can be written, the exit routine writes memory there.
    unlink("plain");
    ASSERT_EQ(mkdir("plain", 0755), 0);
    ASSERT_EQ(mkdir("nodir", 0755), 0);
    EXPECT_THROW(pexit(0), ExitCalled);
    EXPECT_TRUE(names_hold("plain/stnmfile", "MEM"));
    EXPECT_TRUE(keps_hold("nodir/kepfile", 5000));
}

// Root's CLOSE through a link that another user planted to root's file is
// refused in so many words.
TEST_F(FileCmd, CloseThroughAnotherUsersLinkIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "only root follows another user's links here";
    write_file("system-file", "root's file");
    unlink("kepfile");
    ASSERT_EQ(symlink("system-file", "kepfile"), 0);
    ASSERT_EQ(lchown("kepfile", NOBODY, NOBODY), 0);
    sf.chflag = kf.chflag = 1;
    file_action("22");
    // The name file, held back only for the link, is not the one named.
    EXPECT_EQ(told(), "Nothing written: kepfile (a link owned by another user)");
    EXPECT_EQ(read_file("system-file"), "root's file");
    EXPECT_EQ(kf.chflag, 1);
}

// The pair stays a pair: one file that cannot be written keeps the other as
// it was too. The message names the file that failed, whichever it is.
TEST_F(FileCmd, OneFailedWriteReplacesNeitherFile) {
    const struct {
        const char *sname, *kname, *message;
    } cases[] = {
        {"nodir/stnmfile", "kepfile", "Nothing written: nodir/stnmfile (No such file or directory)"},
        {"stnmfile", "nodir/kepfile", "Nothing written: nodir/kepfile (No such file or directory)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::strcpy(sf.name, c.sname);
        std::strcpy(kf.name, c.kname);
        sf.chflag = kf.chflag = 1;
        file_action("22");
        EXPECT_EQ(told(), c.message);
        EXPECT_EQ(sf.chflag, 1);
        EXPECT_EQ(kf.chflag, 1);
        EXPECT_TRUE(names_hold("stnmfile", "FILE"));
        EXPECT_TRUE(keps_hold("kepfile", 1000));
    }
}

// A pipe or a device under a name of the pair is never opened for writing
// and never replaced.
TEST_F(FileCmd, CloseOverAPipeOrADeviceReplacesNothing) {
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    ASSERT_EQ(symlink("/dev/null", "null"), 0);
    std::strcpy(sf.name, "fifo");
    std::strcpy(kf.name, "null");
    sf.chflag = kf.chflag = 1;
    file_action("22");
    // Short enough for the row with what stays in memory.
    EXPECT_EQ(told(), "Nothing written: fifo (not a regular file); the changed slots stay in memory");
    struct stat st;
    ASSERT_EQ(lstat("null", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(sf.chflag, 1);
    EXPECT_EQ(kf.chflag, 1);
}

// Another program wrote the files after this run read them: CLOSE keeps
// its hands off them and memory stays marked newer.
TEST_F(FileCmd, CloseOfFilesChangedOnDiskReplacesNeither) {
    ASSERT_EQ(loadzn(1), 0);
    fill_memory();
    sf.chflag = kf.chflag = 1;
    sat_name other_sn[NSLOTS];
    kepfile other_kep[NSLOTS];
    fill_distinct(other_sn, other_kep, "TRK");
    write_names("stnmfile.new", other_sn);
    ASSERT_EQ(rename("stnmfile.new", "stnmfile"), 0);
    file_action("22");
    EXPECT_EQ(told(), "Nothing written: stnmfile (changed on disk since it was read)");
    EXPECT_TRUE(names_hold("stnmfile", "TRK"));
    EXPECT_TRUE(keps_hold("kepfile", 1000));
    EXPECT_EQ(sf.chflag, 1);
    EXPECT_EQ(kf.chflag, 1);
}

// A file written in place whose old bytes no place can keep meanwhile is
// not written; the reason is short enough to leave its name on the row.
TEST_F(FileCmd, CloseWithNowhereToKeepTheOldBytesSaysSo) {
    ASSERT_EQ(mkdir("ro", 0755), 0);
    write_names("ro/stnmfile", file_sn);
    write_keps("ro/kepfile", file_kep);
    for (const char* p : {"ro/stnmfile", "ro/kepfile", "ro"}) ASSERT_EQ(chown(p, NOBODY, NOBODY), 0);
    ASSERT_EQ(chmod("ro", 0555), 0);
    chmod(dir.path().c_str(), 0755);
    std::strcpy(sf.name, "ro/stnmfile");
    std::strcpy(kf.name, "ro/kepfile");
    sf.chflag = kf.chflag = 1;
    // The test's home and state directory are not the user's: no place there.
    int result = as_nobody([] {
        file_action("22");
        if (told() != "Nothing written: ro/stnmfile (no place to keep its old bytes)") return 1;
        if (!names_hold("ro/stnmfile", "FILE") || !keps_hold("ro/kepfile", 1000)) return 2;
        return sf.chflag == 1 && kf.chflag == 1 ? 0 : 3;
    });
    chmod("ro", 0755);
    if (result < 0) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(result, 0);
}

// ---- DELETE ----

TEST_F(FileCmd, DeleteRemovesBothZenoraFilesAndTheNextLoadShowsPlaceholders) {
    sf.chflag = kf.chflag = 1;
    sf.chan = std::fopen("stnmfile", "rb");
    ScriptConsole con;
    con.type("32");
    run(con);
    EXPECT_FALSE(file_exists("stnmfile"));
    EXPECT_FALSE(file_exists("kepfile"));
    EXPECT_TRUE(file_exists("bulletin.txt"));
    EXPECT_TRUE(file_exists("kepdata.dmp"));
    EXPECT_STREQ(sf.name, "stnmfile");
    EXPECT_STREQ(kf.name, "kepfile");
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(kf.chflag, 0);
    EXPECT_EQ(sf.chan, nullptr);
    // The slots stay in memory until the next load.
    EXPECT_TRUE(memory_is_mem());
    EXPECT_EQ(loadzn(1), 1);
    EXPECT_TRUE(all_placeholders(znsn, znkep));
}

TEST_F(FileCmd, DeleteOfBulletinOrListFileRemovesOnlyIt) {
    for (int type : {1, 3}) {
        SCOPED_TRACE(type);
        write_file("bulletin.txt", "bulletin text\n");
        write_file("kepdata.dmp", "list text\n");
        ifile& f = type == 1 ? df : lf;
        f.chan = std::fopen(f.name, "r");
        ScriptConsole con;
        con.type("3").type(std::to_string(type));
        run(con);
        EXPECT_EQ(f.chan, nullptr);
        EXPECT_EQ(file_exists("bulletin.txt"), type != 1);
        EXPECT_EQ(file_exists("kepdata.dmp"), type != 3);
        EXPECT_TRUE(file_exists("stnmfile"));
        EXPECT_TRUE(file_exists("kepfile"));
    }
}

TEST_F(FileCmd, DeleteOfMissingFilesIsSilent) {
    unlink("stnmfile");
    unlink("kepfile");
    ScriptConsole con;
    con.type("32");
    run(con);
    EXPECT_EQ(screen_line(9), "");
    EXPECT_EQ(con.bells, 0);
}

TEST_F(FileCmd, FailedDeleteIsShown) {
    unlink("stnmfile");
    ASSERT_EQ(mkdir("stnmfile", 0755), 0);
    file_action("32");
    EXPECT_EQ(told(), "Deleted kepfile (kept as kepfile~); stnmfile not deleted (Is a directory)");
    struct stat st;
    EXPECT_EQ(stat("stnmfile", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_FALSE(file_exists("kepfile"));
    EXPECT_TRUE(file_exists("kepfile~"));
}

TEST_F(FileCmd, FailureMessageShowsControlBytesAsStandIns) {
    ASSERT_EQ(mkdir("a\nb", 0755), 0);
    std::strcpy(sf.name, "a\nb");
    file_action("32");
    ScriptConsole con;
    pheader(1);
    notice_show(ss.told);
    EXPECT_EQ(screen_line(23), "Deleted kepfile (kept as kepfile~); a?b not deleted (Is a directory)");
    EXPECT_EQ(screen_line(24), "");
}

// ---- ABANDON ----

TEST_F(FileCmd, AbandonAfterClearReadsTheFilesAgain) {
    {
        ScriptConsole con;
        con.type("\b\b\b\b3-4\rk");
        doclear(ss);
        ASSERT_EQ(sf.chflag, 1);
        ASSERT_TRUE(name_is_placeholder(znsn[3], 3));
    }
    ScriptConsole con;
    con.type("52");
    run(con);
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(kf.chflag, 0);
    // Nothing was written.
    EXPECT_TRUE(names_hold("stnmfile", "FILE"));
    EXPECT_TRUE(keps_hold("kepfile", 1000));
    EXPECT_EQ(loadzn(1), 0);
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_TRUE(name_is(znsn[i], "FILE", i));
        EXPECT_TRUE(kep_is_distinct(znkep[i], i));
    }
}

TEST_F(FileCmd, AbandonOfBulletinOrListFileClosesItAndClearsItsFlag) {
    for (int type : {1, 3}) {
        SCOPED_TRACE(type);
        ifile& f = type == 1 ? df : lf;
        f.chan = std::fopen(f.name, "r");
        f.chflag = 1;
        sf.chflag = kf.chflag = 1;
        ScriptConsole con;
        con.type("5").type(std::to_string(type));
        run(con);
        EXPECT_EQ(f.chan, nullptr);
        EXPECT_EQ(f.chflag, 0);
        EXPECT_EQ(sf.chflag, 1);
        EXPECT_EQ(kf.chflag, 1);
        EXPECT_TRUE(file_exists(f.name));
    }
}

TEST_F(FileCmd, AbandonAfterUpdateListsTheSlotsAsOnDisk) {
    // One newer NASA set under slot 3's name and number, with other elements.
    write_file("bulletin.txt",
               "FILE03\n"
               "1 40003U 16040U   18020.92263222  .00002489  00000-0  10617-3 0  9998\n"
               "2 40003  97.4368  87.1954 0011425  46.9108 313.3084 15.23813118 87810\n");
    {
        ScriptConsole con;
        con.type("\r\r1k");
        last_report = doupdate(ss);
        EXPECT_TRUE(con.keys.empty());
        close_chan(df);
        ASSERT_EQ(sf.chflag, 1);
        ASSERT_EQ(kf.chflag, 1);
        ASSERT_EQ(znkep[3].inc, 97.4368);
    }
    {
        ScriptConsole con;
        con.type("52");
        run(con);
    }
    EXPECT_TRUE(names_hold("stnmfile", "FILE"));
    EXPECT_TRUE(keps_hold("kepfile", 1000));
    // LIST of slot 3 in the viewer shows it as the files hold it.
    ScriptConsole con;
    con.type("\b\b\b\b3\r");
    EXPECT_THROW(dolist(ss), ScriptExhausted);
    EXPECT_EQ(screen_line(3), "Name : FILE03");
    EXPECT_EQ(screen_line(6), "Inc  : 3.5000");
    EXPECT_EQ(screen_line(13), "ERev : 1003");
}

// ---- VIEW ----

TEST_F(FileCmd, ViewOfBulletinOrListFileReturnsAtOnce) {
    for (int type : {1, 3}) {
        SCOPED_TRACE(type);
        ScriptConsole con;
        con.type("4").type(std::to_string(type));
        run(con);
        // Nothing was loaded.
        EXPECT_TRUE(memory_is_mem());
    }
}

}  // namespace

namespace {

TEST_F(FileCmd, ViewShowsTheWorkingSetLoadedByTheLoadRule) {
    const struct {
        const char* what;
        int flags;
        bool files;
        const char* slot0;  // name shown for slot 0
    } cases[] = {
        {"files read", 0, true, "FILE00"},
        {"memory newer", 1, true, "MEM00"},
        {"no files", 0, false, "Sat00"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fill_distinct(znsn, znkep, "MEM");
        if (c.files) {
            write_names("stnmfile", file_sn);
            write_keps("kepfile", file_kep);
        } else {
            unlink("stnmfile");
            unlink("kepfile");
        }
        sf.chflag = kf.chflag = static_cast<int16_t>(c.flags);
        {
            ScriptConsole con;
            con.type("42");
            EXPECT_THROW(file_cmd(), ScriptExhausted);
            EXPECT_EQ(screen_line(2), "Sat  : 0");
            EXPECT_EQ(screen_line(3), std::string("Name : ") + c.slot0);
            EXPECT_EQ(screen_line(22), "Cursor Keys to position, 0 to Exit");
        }
        // The viewer runs over all 100 slots: End reaches slot 99.
        ScriptConsole con;
        con.type("42").ext(SC_END);
        EXPECT_THROW(file_cmd(), ScriptExhausted);
        EXPECT_EQ(screen_line(2), "Sat  : 99");
        EXPECT_EQ(sf.chflag, c.flags);
        EXPECT_EQ(kf.chflag, c.flags);
        EXPECT_EQ(sf.chan, nullptr);
        EXPECT_EQ(kf.chan, nullptr);
    }
}

TEST_F(FileCmd, ViewEndsWithTheViewer) {
    ScriptConsole con;
    con.type("42").ext(SC_DOWN).type("0");
    run(con);
    EXPECT_TRUE(name_is(znsn[1], "FILE", 1));
    // The viewer cleared the screen on its way out.
    EXPECT_EQ(screen_line(2), "");
    EXPECT_EQ(screen_line(22), "");
}

}  // namespace

namespace {

// Erases the default `old` at a name prompt, types `name` and Enter.
void retype(ScriptConsole& con, const std::string& old, const std::string& name) {
    con.type(std::string(old.size(), '\b')).type(name).type("\r");
}

TEST_F(FileCmd, OpenPromptsForTheNameFileThenTheKepFile) {
    {
        ScriptConsole con;
        con.type("12");
        EXPECT_THROW(file_cmd(), ScriptExhausted);
        EXPECT_EQ(screen_line(1).substr(0, 8), "Orbmend ");
        EXPECT_EQ(screen_line(6), "Enter ZN Satellite Name file name:  <Esc to abort>");
        EXPECT_EQ(screen_line(7), "stnmfile");
        EXPECT_EQ(screen_line(11), "");  // the type menu is gone
    }
    ScriptConsole con;
    con.type("12");
    retype(con, "stnmfile", "new_sn");
    EXPECT_THROW(file_cmd(), ScriptExhausted);
    EXPECT_EQ(screen_line(6), "Enter ZN Kep file name:  <Esc to abort>");
    EXPECT_EQ(screen_line(7), "kepfile");
    EXPECT_STREQ(bufa, "kepfile");
}

TEST_F(FileCmd, OpenOfZenoraFilesWritesTheOldFilesAndTakesTheNewNames) {
    sf.chflag = kf.chflag = 1;
    ScriptConsole con;
    con.type("12");
    retype(con, "stnmfile", "new_sn");
    retype(con, "kepfile", "new_kep");
    run(con);
    EXPECT_TRUE(names_hold("stnmfile", "MEM"));
    EXPECT_TRUE(keps_hold("kepfile", 5000));
    long long s = mtime_ns("stnmfile"), k = mtime_ns("kepfile");
    ASSERT_GT(s, 0);
    ASSERT_GT(k, 0);
    EXPECT_LE(k, s);  // the Kep file first
    EXPECT_STREQ(sf.name, "new_sn");
    EXPECT_STREQ(kf.name, "new_kep");
    EXPECT_STREQ(sf.dname, "new_sn");
    EXPECT_STREQ(kf.dname, "new_kep");
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(kf.chflag, 0);
    EXPECT_EQ(sf.chan, nullptr);
    EXPECT_EQ(kf.chan, nullptr);
    // OPEN opens and creates nothing.
    EXPECT_FALSE(file_exists("new_sn"));
    EXPECT_FALSE(file_exists("new_kep"));

    // The next command works on the new files.
    sat_name other_sn[NSLOTS];
    kepfile other_kep[NSLOTS];
    fill_distinct(other_sn, other_kep, "NEW");
    write_names("new_sn", other_sn);
    write_keps("new_kep", other_kep);
    ScriptConsole con2;
    con2.type("\b\b\b\b5\rk");
    doclear(ss);
    EXPECT_TRUE(name_is(znsn[4], "NEW", 4));
    EXPECT_TRUE(kep_is_distinct(znkep[4], 4));
    EXPECT_TRUE(name_is_placeholder(znsn[5], 5));
    // The exit routine writes them under the new names only.
    EXPECT_THROW(pexit(0), ExitCalled);
    EXPECT_TRUE(names_hold("stnmfile", "MEM"));
    static sat_name back[NSLOTS];
    ASSERT_EQ(read_names("new_sn", back), 100u);
    EXPECT_TRUE(name_is(back[4], "NEW", 4));
    EXPECT_TRUE(name_is_placeholder(back[5], 5));
}

TEST_F(FileCmd, OpenWithClearFlagsWritesNothing) {
    unlink("stnmfile");
    unlink("kepfile");
    ScriptConsole con;
    con.type("12");
    retype(con, "stnmfile", "new_sn");
    retype(con, "kepfile", "new_kep");
    run(con);
    EXPECT_FALSE(file_exists("stnmfile"));
    EXPECT_FALSE(file_exists("kepfile"));
    EXPECT_STREQ(sf.name, "new_sn");
    EXPECT_STREQ(kf.name, "new_kep");
}

TEST_F(FileCmd, EscAtAnOpenPromptWritesAndRenamesNothing) {
    const struct {
        const char* what;
        bool second;      // Esc at the "ZN Kep" prompt, else at the first
        const char* sdn;  // sf.dname afterwards
    } cases[] = {{"first prompt", false, "stnmfile"}, {"ZN Kep prompt", true, "new_sn"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_program_state();
        sf.chflag = kf.chflag = 1;
        ScriptConsole con;
        con.type("12");
        if (c.second) {
            retype(con, "stnmfile", "new_sn");
            con.type("other").key(K_ESC);
        } else {
            con.type("\b\bxx").key(K_ESC);
        }
        run(con);
        EXPECT_TRUE(names_hold("stnmfile", "FILE"));
        EXPECT_TRUE(keps_hold("kepfile", 1000));
        EXPECT_STREQ(sf.name, "stnmfile");
        EXPECT_STREQ(kf.name, "kepfile");
        EXPECT_STREQ(sf.dname, c.sdn);
        EXPECT_STREQ(kf.dname, "kepfile");
        EXPECT_EQ(sf.chflag, 1);
        EXPECT_EQ(kf.chflag, 1);
    }
}

TEST_F(FileCmd, OpenOfBulletinOrListFileOnlyTakesTheNewName) {
    const struct {
        int type;
        const char* kind;
        const char* old;
    } cases[] = {{1, "Keplerian Data", "bulletin.txt"}, {3, "List", "kepdata.dmp"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.type);
        reset_program_state();
        ifile& f = c.type == 1 ? df : lf;
        f.chan = std::fopen(c.old, "r");
        ASSERT_NE(f.chan, nullptr);
        f.chflag = 1;
        sf.chflag = kf.chflag = 1;
        {
            ScriptConsole con;
            con.type("1").type(std::to_string(c.type));
            EXPECT_THROW(file_cmd(), ScriptExhausted);
            EXPECT_EQ(screen_line(6), std::string("Enter ") + c.kind + " file name:  <Esc to abort>");
            EXPECT_EQ(screen_line(7), c.old);
        }
        ScriptConsole con;
        con.type("1").type(std::to_string(c.type));
        retype(con, c.old, "other.txt");
        run(con);
        EXPECT_STREQ(f.name, "other.txt");
        EXPECT_STREQ(f.dname, "other.txt");
        EXPECT_EQ(f.chan, nullptr);
        EXPECT_EQ(f.chflag, 0);
        EXPECT_FALSE(file_exists("other.txt"));
        EXPECT_EQ(read_file("bulletin.txt"), "bulletin text\n");
        EXPECT_EQ(read_file("kepdata.dmp"), "list text\n");
        // Neither Zenora file is written or renamed.
        EXPECT_TRUE(names_hold("stnmfile", "FILE"));
        EXPECT_TRUE(keps_hold("kepfile", 1000));
        EXPECT_STREQ(sf.name, "stnmfile");
        EXPECT_EQ(sf.chflag, 1);
    }
}

// Old files that cannot be written keep their names, so the changes in
// memory are not left behind for other files; the pair is written as one
// step, so neither old file is replaced. The message names the file that
// failed, the Kep file when both did.
TEST_F(FileCmd, OpenOverUnwritableOldFilesChangesNoName) {
    write_file("plain", "a regular file\n");
    const struct {
        const char* sname;
        const char* kname;
        const char* message;
    } cases[] = {
        {"plain/stnmfile", "kepfile",
         "No name changed: plain/stnmfile (Not a directory); the old files are not written"},
        {"stnmfile", "nodir/kepfile", "No name changed: nodir/kepfile (No such file or directory)"},
        {"nodir/stnmfile", "plain/kepfile",
         "No name changed: plain/kepfile (Not a directory); the old files are not written"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        reset_program_state();
        fill_memory();
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
        std::strcpy(sf.name, c.sname);
        std::strcpy(sf.dname, c.sname);
        std::strcpy(kf.name, c.kname);
        std::strcpy(kf.dname, c.kname);
        sf.chflag = kf.chflag = 1;
        ScriptConsole con;
        con.type("12");
        retype(con, c.sname, "new_sn");
        retype(con, c.kname, "new_kep");
        run(con);
        EXPECT_EQ(told(), c.message);
        EXPECT_STREQ(sf.name, c.sname);
        EXPECT_STREQ(kf.name, c.kname);
        EXPECT_EQ(sf.chflag, 1);
        EXPECT_EQ(kf.chflag, 1);
        EXPECT_TRUE(names_hold("stnmfile", "FILE"));
        EXPECT_TRUE(keps_hold("kepfile", 1000));
        EXPECT_TRUE(memory_is_mem());
        EXPECT_EQ(read_file("plain"), "a regular file\n");
    }
}

// One file, one role: OPEN refuses names under which a file would be both
// of the pair, or the bulletin or the list file too; no name changes and
// nothing is written.
TEST_F(FileCmd, OpenRefusesAFileInTwoRoles) {
    const struct {
        int type;
        const char *first, *second, *message;
    } cases[] = {
        {2, "zn", "zn", "The satellite name file and the Kep file are the same file: zn"},
        {2, "bulletin.txt", "kep2", "The satellite name file and the bulletin are the same file: bulletin.txt"},
        {2, "sn2", "kepdata.dmp", "The Kep file and the list file are the same file: kepdata.dmp"},
        {1, "stnmfile", nullptr, "The satellite name file and the bulletin are the same file: stnmfile"},
        {3, "kepfile", nullptr, "The Kep file and the list file are the same file: kepfile"},
        // LIST f would append its dump to the bulletin.
        {1, "kepdata.dmp", nullptr, "The bulletin and the list file are the same file: kepdata.dmp"},
        {3, "./bulletin.txt", nullptr,
         "The bulletin and the list file are the same file: bulletin.txt, ./bulletin.txt"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        reset_program_state();
        fill_memory();
        sf.chflag = kf.chflag = 1;
        const char* old = c.type == 1 ? "bulletin.txt" : c.type == 3 ? "kepdata.dmp" : "stnmfile";
        ScriptConsole con;
        con.type("1").type(std::to_string(c.type));
        retype(con, old, c.first);
        if (c.second) retype(con, "kepfile", c.second);
        run(con);
        EXPECT_EQ(told(), c.message);
        EXPECT_STREQ(df.name, "bulletin.txt");
        EXPECT_STREQ(sf.name, "stnmfile");
        EXPECT_STREQ(kf.name, "kepfile");
        EXPECT_STREQ(lf.name, "kepdata.dmp");
        EXPECT_EQ(sf.chflag, 1);
        EXPECT_TRUE(names_hold("stnmfile", "FILE"));
        EXPECT_EQ(read_file("bulletin.txt"), "bulletin text\n");
        EXPECT_EQ(read_file("kepdata.dmp"), "list text\n");
    }
}

// NAME~ is the file as the run first found it: an OPEN of another pair and
// back, and a save there again, leave it as the first save made it.
TEST_F(FileCmd, NameTildeStaysAsTheRunFirstFoundTheFile) {
    sf.chflag = kf.chflag = 1;  // MEM, unsaved
    ScriptConsole con;
    con.type("12");
    retype(con, "stnmfile", "other_sn");
    retype(con, "kepfile", "other_kep");
    con.type("12");
    retype(con, "other_sn", "stnmfile");
    retype(con, "other_kep", "kepfile");
    con.type("22");
    file_cmd();  // OPEN of the other pair: the first save of stnmfile
    EXPECT_TRUE(names_hold("stnmfile~", "FILE"));
    fill_distinct(znsn, znkep, "TWO");
    mark_pair_changed();
    file_cmd();  // and back, saving the other pair
    fill_distinct(znsn, znkep, "THREE");
    mark_pair_changed();
    file_cmd();  // CLOSE: stnmfile saved again
    EXPECT_TRUE(con.keys.empty());
    EXPECT_TRUE(names_hold("stnmfile", "THREE"));
    EXPECT_TRUE(names_hold("other_sn", "TWO"));
    EXPECT_TRUE(names_hold("stnmfile~", "FILE")) << "NAME~ holds a version this run wrote";
    EXPECT_TRUE(keps_hold("kepfile~", 1000));
}

// OPEN of a pair that a killed save left: the save is finished at once, and
// the next screen says so.
TEST_F(FileCmd, OpenSettlesWhatAKilledSaveLeftOfTheNewPair) {
    sat_name sn[NSLOTS];
    kepfile kep[NSLOTS];
    fill_distinct(sn, kep, "OLD");
    write_names("new_sn", sn);
    write_keps("new_kep", kep);
    fill_distinct(sn, kep, "NEW");
    ASSERT_TRUE(killed_save("new_sn", "new_kep", names_bytes(sn), keps_bytes(kep), STEP_COMMIT_SYNCED));
    ScriptConsole con;
    con.type("12");
    retype(con, "stnmfile", "new_sn");
    retype(con, "kepfile", "new_kep");
    run(con);
    EXPECT_EQ(told(), "Finished a save that was interrupted: new_sn, new_kep");
    EXPECT_TRUE(names_hold("new_sn", "NEW"));
    EXPECT_FALSE(file_exists(".orbmend-commit"));
}

}  // namespace

namespace {

// ---- what an action tells the next screen ----

TEST_F(FileCmd, CloseSaysWhatItWrote) {
    const struct {
        int sflag, kflag;
        const char* message;
    } cases[] = {
        {1, 1, "Wrote stnmfile and kepfile"},
        {1, 0, "Wrote stnmfile"},
        {0, 1, "Wrote kepfile"},
        {0, 0, "Nothing to write: no slot changed"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        sf.seen = kf.seen = file_seen{};
        sf.chflag = static_cast<int16_t>(c.sflag);
        kf.chflag = static_cast<int16_t>(c.kflag);
        file_action("22");
        EXPECT_EQ(told(), c.message);
    }
    // One that fails says which file and why.
    std::strcpy(sf.name, "nodir/stnmfile");
    sf.chflag = kf.chflag = 1;
    file_action("22");
    EXPECT_EQ(told(), "Nothing written: nodir/stnmfile (No such file or directory)");
    // The bulletin and the list file are only closed.
    file_action("21");
    EXPECT_EQ(told(), "Closed bulletin.txt");
    file_action("23");
    EXPECT_EQ(told(), "Closed kepdata.dmp");
}

// A FILE action that fails, or settles a killed save, reads no key past the
// menus and the name prompts: its message waits for the next screen.
TEST_F(FileCmd, AFailedActionReadsNoKey) {
    const struct {
        const char* what;
        void (*prepare)();
        void (*answer)(ScriptConsole& con);  // the prompts of an OPEN
        const char* keys;
        const char* message;
    } cases[] = {
        {"CLOSE of a pair that cannot be written", [] { std::strcpy(kf.name, "nodir/kepfile"); }, [](ScriptConsole&) {},
         "22", "Nothing written: nodir/kepfile (No such file or directory)"},
        {"OPEN over old files that cannot be written", [] { std::strcpy(kf.name, "nodir/kepfile"); },
         [](ScriptConsole& con) {
             retype(con, "stnmfile", "new_a");
             retype(con, "nodir/kepfile", "new_b");
         },
         "12", "No name changed: nodir/kepfile (No such file or directory)"},
        {"OPEN of one file in two roles", [] {},
         [](ScriptConsole& con) {
             retype(con, "stnmfile", "zn");
             retype(con, "kepfile", "zn");
         },
         "12", "The satellite name file and the Kep file are the same file: zn"},
        {"OPEN of a pair a killed save left",
         [] {
             static sat_name sn[NSLOTS];
             static kepfile kep[NSLOTS];
             fill_distinct(sn, kep, "NEW");
             // Nothing to write first: a save in the directory would settle it unseen.
             sf.chflag = kf.chflag = 0;
             ASSERT_TRUE(killed_save("new_a", "new_b", names_bytes(sn), keps_bytes(kep), STEP_COMMIT_SYNCED));
         },
         [](ScriptConsole& con) {
             retype(con, "stnmfile", "new_a");
             retype(con, "kepfile", "new_b");
         },
         "12", "Finished a save that was interrupted: new_a, new_b"},
        // Last, as it takes the pair away.
        {"DELETE of a directory",
         [] {
             unlink("stnmfile");
             ASSERT_EQ(mkdir("stnmfile", 0755), 0);
         },
         [](ScriptConsole&) {}, "32", "Deleted kepfile (kept as kepfile~); stnmfile not deleted (Is a directory)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_program_state();
        fill_memory();
        sf.chflag = kf.chflag = 1;
        c.prepare();
        std::strcpy(kf.dname, kf.name);
        {
            ScriptConsole con;
            con.type(c.keys);
            c.answer(con);
            const int scripted = static_cast<int>(con.keys.size());
            EXPECT_NO_THROW(file_cmd());
            EXPECT_EQ(con.reads, scripted);
            EXPECT_TRUE(con.keys.empty());
        }
        EXPECT_EQ(told(), c.message);
    }
}

TEST_F(FileCmd, OpenSaysWhatItOpenedAndWrote) {
    const struct {
        int type, sflag, kflag;
        const char* message;
    } cases[] = {
        {2, 1, 1, "Wrote stnmfile and kepfile; opened new_a and new_b"},
        {2, 0, 1, "Wrote kepfile; opened new_a and new_b"},
        {2, 0, 0, "Opened new_a and new_b as Zenora files"},
        {1, 1, 1, "Opened new_a as Keplerian Data file"},
        {3, 1, 1, "Opened new_a as List file"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        reset_program_state();
        fill_memory();
        sf.chflag = static_cast<int16_t>(c.sflag);
        kf.chflag = static_cast<int16_t>(c.kflag);
        const char* old = c.type == 1 ? "bulletin.txt" : c.type == 3 ? "kepdata.dmp" : "stnmfile";
        ScriptConsole con;
        con.type("1").type(std::to_string(c.type));
        retype(con, old, "new_a");
        if (c.type == 2) retype(con, "kepfile", "new_b");
        run(con);
        EXPECT_EQ(told(), c.message);
    }
}

TEST_F(FileCmd, OpenThatChangesNoNameSaysSo) {
    const struct {
        const char* what;
        const char* sname;  // the name file's name before the OPEN
        const char* message;
    } cases[] = {
        {"Esc", "stnmfile", "Nothing opened: no name changed"},
        {"two roles", "stnmfile", "The satellite name file and the Kep file are the same file: zn"},
        {"unwritable", "nodir/stnmfile", "No name changed: nodir/stnmfile (No such file or directory)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_program_state();
        fill_memory();
        std::strcpy(sf.name, c.sname);
        std::strcpy(sf.dname, c.sname);
        sf.chflag = kf.chflag = 1;
        ScriptConsole con;
        con.type("12");
        if (std::strcmp(c.what, "Esc") == 0) {
            con.key(K_ESC);
        } else {
            retype(con, c.sname, std::strcmp(c.what, "two roles") == 0 ? "zn" : "new_a");
            retype(con, "kepfile", std::strcmp(c.what, "two roles") == 0 ? "zn" : "new_b");
        }
        run(con);
        EXPECT_EQ(told(), c.message);
        EXPECT_STREQ(sf.name, c.sname);
    }
}

// DELETE moves each file aside as NAME~, over an older NAME~, so it can be
// had back by hand: the bytes, and a link as a link.
TEST_F(FileCmd, DeleteKeepsEachFileAsNameTilde) {
    write_file("stnmfile~", "an older copy\n");
    std::string names = read_file("stnmfile"), keps = read_file("kepfile");
    file_action("32");
    EXPECT_EQ(told(), "Deleted stnmfile and kepfile (kept as stnmfile~ and kepfile~)");
    EXPECT_FALSE(file_exists("stnmfile"));
    EXPECT_FALSE(file_exists("kepfile"));
    EXPECT_EQ(read_file("stnmfile~"), names);
    EXPECT_EQ(read_file("kepfile~"), keps);

    for (int type : {1, 3}) {
        ifile& f = type == 1 ? df : lf;
        std::string text = read_file(f.name);
        file_action("3" + std::to_string(type));
        EXPECT_EQ(told(), std::string("Deleted ") + f.name + " (kept as " + f.name + "~)");
        EXPECT_FALSE(file_exists(f.name));
        EXPECT_EQ(read_file(std::string(f.name) + "~"), text);
    }

    write_file("target", "linked\n");
    ASSERT_EQ(symlink("target", "stnmfile"), 0);
    file_action("32");
    char to[16] = "";
    EXPECT_EQ(readlink("stnmfile~", to, sizeof to - 1), 6);
    EXPECT_STREQ(to, "target");
    EXPECT_EQ(read_file("target"), "linked\n");
}

// The way back stays for the rest of the run: later saves of new files
// under the names leave NAME~ as the delete made it.
TEST_F(FileCmd, SavesAfterADeleteKeepItsNameTilde) {
    std::string names = read_file("stnmfile");
    file_action("32");
    for (const char* range : {"3-4", "5"}) {
        ScriptConsole con;
        con.type("\b\b\b\b").type(range).type("\rk");
        doclear(ss);
        file_action("22");
        EXPECT_EQ(told(), "Wrote stnmfile and kepfile");
    }
    EXPECT_TRUE(file_exists("stnmfile"));
    EXPECT_EQ(read_file("stnmfile~"), names);
}

TEST_F(FileCmd, DeleteSaysWhatWasNotThere) {
    unlink("kepfile");
    file_action("32");
    EXPECT_EQ(told(), "Deleted stnmfile (kept as stnmfile~); kepfile was not there");
    file_action("32");
    EXPECT_EQ(told(), "Nothing to delete: stnmfile and kepfile are not there");
    unlink("kepdata.dmp");
    file_action("33");
    EXPECT_EQ(told(), "Nothing to delete: kepdata.dmp is not there");
}

// The next screen tells what became of each file of a delete that fails,
// with the reason. Each failure holds for root too.
TEST_F(FileCmd, FailedDeleteGivesItsReason) {
    write_file("plain", "a regular file\n");
    const struct {
        const char* what;
        const char *sname, *kname;
        const char* message;
    } cases[] = {
        {"a directory", "adir", "kepfile", "Deleted kepfile (kept as kepfile~); adir not deleted (Is a directory)"},
        // A name is never read as a format.
        {"a directory as NAME~", "stnmfile", "kep%s",
         "Deleted stnmfile (kept as stnmfile~); kep%s not deleted (kep%s~ is a directory)"},
        {"a path through a file", "plain/stnmfile", "nothere",
         "nothere was not there; plain/stnmfile not deleted (Not a directory)"},
    };
    ASSERT_EQ(mkdir("adir", 0755), 0);
    ASSERT_EQ(mkdir("kep%s~", 0755), 0);
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
        write_file("kep%s", "kept\n");
        std::strcpy(sf.name, c.sname);
        std::strcpy(kf.name, c.kname);
        file_action("32");
        EXPECT_EQ(told(), c.message);
    }
    struct stat st;
    EXPECT_EQ(stat("adir", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(read_file("kep%s"), "kept\n");
    EXPECT_EQ(read_file("plain"), "a regular file\n");
}

TEST_F(FileCmd, ViewSaysWhatItShowed) {
    file_action("42\r");
    EXPECT_EQ(told(), "Viewed the slots as read from stnmfile and kepfile");
    sf.chflag = kf.chflag = 1;
    file_action("42\r");
    EXPECT_EQ(told(), "Viewed the slots in memory; their changes are not written yet");
    for (const char* keys : {"41", "43"}) {
        file_action(keys);
        EXPECT_EQ(told(), "Nothing to view: only the Zenora files hold slots");
    }
}

// ABANDON counts the slots it drops: those in memory that the next load
// will read otherwise from the files.
TEST_F(FileCmd, AbandonSaysHowManySlotsItDrops) {
    const struct {
        const char* what;
        const char* range;  // cleared after the files were read
        const char* message;
    } cases[] = {
        {"five slots", "3-7", "Dropped the changes to 5 slots"},
        {"one slot", "42", "Dropped the changes to 1 slot"},
        {"placeholders again", "0", "Nothing to drop: the slots are as the files hold them"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_program_state();
        if (std::strcmp(c.what, "placeholders again") == 0) {
            // No files: memory holds placeholders, as the next load will.
            unlink("stnmfile");
            unlink("kepfile");
        }
        ScriptConsole con;
        con.type("\b\b\b\b").type(c.range).type("\rk");
        doclear(ss);
        ASSERT_EQ(sf.chflag, 1);
        file_action("52");
        EXPECT_EQ(told(), c.message);
    }
    // A short Kep file reads as placeholder elements under the file's names.
    reset_program_state();
    write_names("stnmfile", file_sn);
    write_file("kepfile", "short");
    fill_distinct(znsn, znkep, "FILE");
    clrzn(nullptr, znkep, 0, NSLOTS - 1);
    znkep[9].erev = 77;
    sf.chflag = kf.chflag = 1;
    file_action("52");
    EXPECT_EQ(told(), "Dropped the changes to 1 slot");
    // Memory newer than files that cannot be read.
    sf.chflag = kf.chflag = 1;
    unlink("stnmfile");
    ASSERT_EQ(mkdir("stnmfile", 0755), 0);
    file_action("52");
    EXPECT_EQ(told(), "Dropped the changes in memory; the files cannot be read");
    EXPECT_EQ(sf.chflag, 0);
}

TEST_F(FileCmd, AbandonWithNothingToDropSaysSo) {
    file_action("52");
    EXPECT_EQ(told(), "Nothing to drop: no slot changed");
    file_action("51");
    EXPECT_EQ(told(), "Nothing to drop: bulletin.txt is only read");
    file_action("53");
    EXPECT_EQ(told(), "Nothing to drop: kepdata.dmp keeps what LIST appended");
}

// Long names share the row and are cut on the screen; control bytes show as '?'.
TEST_F(FileCmd, MessagesFitTheRow) {
    const std::string a = "names/" + std::string(50, 'a') + "\x1b" + "end";
    const std::string b = "keps/" + std::string(55, 'b') + ".kep";
    std::strcpy(sf.name, a.c_str());
    std::strcpy(kf.name, b.c_str());
    sf.chflag = kf.chflag = 1;
    ASSERT_EQ(mkdir("names", 0755), 0);
    ASSERT_EQ(mkdir("keps", 0755), 0);
    file_action("22");
    std::string row = told();
    EXPECT_EQ(row.size(), 80u) << row;
    EXPECT_EQ(row.rfind("Wrote names/", 0), 0u) << row;
    EXPECT_NE(row.find("?end and keps/"), std::string::npos) << row;
    EXPECT_EQ(row.substr(row.size() - 4), ".kep") << row;
    EXPECT_NE(row.find('~'), std::string::npos) << row;
}

}  // namespace
