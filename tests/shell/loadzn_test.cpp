/*
 * Checks how loadzn and load_working_set bring the name file and the Kep file into the tables znsn
 * and znkep, guided by the descriptors sf and kf. A missing file gives placeholders, while one
 * that is damaged, unreadable or caught in an unsettled save gives -1 and leaves the tables alone.
 * The tests put known data on disk and different data in memory, load, then look at which of the
 * two the slots hold. Descriptors and tables are global, so the fixture resets them before each
 * test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "save/steps.h"
#include "shell/loadzn.h"
#include "store/tables.h"
#include "store/workset.h"
#include "support/fsfail.h"
#include "support/harness.h"
#include "support/killed_save.h"
#include "support/script_console.h"
#include "support/slotdata.h"

namespace {

sat_name file_sn[NSLOTS];
kepfile file_kep[NSLOTS];

class LoadZn : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        fill_distinct(file_sn, file_kep, "FILE");
        // Memory starts with something else, so every reset and every read shows.
        fill_distinct(znsn, znkep, "MEM");
        // Names carry the FILE or MEM prefix, but kep_is_distinct takes no prefix, so Kep records
        // need a mark of their own. A record read from disk has erev 1000 + i, such as 1050 in
        // slot 50; a 7 was in memory.
        for (auto& k : znkep) k.erev = 7;
    }
    // Can also lengthen a file: truncate pads with zero bytes, which
    // LongerFilesGiveTheirFirstRecords relies on. A failed ASSERT_EQ leaves only this helper, not
    // the test that called it.
    void truncate_to(const char* path, off_t size) { ASSERT_EQ(truncate(path, size), 0); }
    TempDir dir;
};

TEST_F(LoadZn, NoFilesGivesPlaceholdersAndCreatesNothing) {
    for (int kboth : {0, 1}) {
        SCOPED_TRACE(kboth);
        // The first pass leaves placeholders behind, so without fresh data the table check of the
        // second pass would prove nothing.
        fill_distinct(znsn, znkep, "MEM");
        EXPECT_EQ(loadzn(kboth), 1);
        EXPECT_TRUE(all_placeholders(znsn, znkep));
        EXPECT_FALSE(file_exists("stnmfile"));
        EXPECT_FALSE(file_exists("kepfile"));
        EXPECT_EQ(sf.chflag, 0);
        EXPECT_EQ(kf.chflag, 0);
        EXPECT_EQ(sf.chan, nullptr);
        EXPECT_EQ(kf.chan, nullptr);
    }
}

TEST_F(LoadZn, WholeFilesAreRead) {
    write_names("stnmfile", file_sn);
    write_keps("kepfile", file_kep);
    EXPECT_EQ(loadzn(1), 0);
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_TRUE(name_is(znsn[i], "FILE", i));
        EXPECT_TRUE(kep_is_distinct(znkep[i], i));
    }
    EXPECT_EQ(sf.chan, nullptr);
    EXPECT_EQ(kf.chan, nullptr);
}

TEST_F(LoadZn, FilesNamedByTheDescriptorsAreRead) {
    ASSERT_EQ(mkdir("sub", 0755), 0);
    write_names("sub/names.dat", file_sn);
    write_keps("sub/keps.dat", file_kep);
    // Nothing exists under the default names here, so a load that ignored the descriptors would
    // give 1 and placeholders.
    std::strcpy(sf.name, "sub/names.dat");
    std::strcpy(kf.name, "sub/keps.dat");
    EXPECT_EQ(loadzn(0), 0);
    EXPECT_TRUE(name_is(znsn[42], "FILE", 42));
    EXPECT_TRUE(kep_is_distinct(znkep[42], 42));
}

// A missing name file resets both tables whatever kboth is, even though the Kep file is whole with
// its 100 records of 178 bytes.
TEST_F(LoadZn, KepFileWithoutNameFileLosesTheElements) {
    write_keps("kepfile", file_kep);
    ASSERT_EQ(read_file("kepfile").size(), 17800u);
    for (int kboth : {0, 1}) {
        SCOPED_TRACE(kboth);
        fill_distinct(znsn, znkep, "MEM");
        EXPECT_EQ(loadzn(kboth), 1);
        EXPECT_TRUE(all_placeholders(znsn, znkep));
    }
}

// A file that is there but shorter than its 100 records is damaged, not
// missing: the command stops with its size, and no placeholder can ever be
// written over it or over its intact partner.
TEST_F(LoadZn, ShortFileIsDamagedAndStopsTheCommand) {
    // Whole files hold 100 records of 36 bytes for the names and 100 of 178 for the Keps. The
    // cases cover one byte short, empty, a cut on a record boundary (50 * 178 = 8900) and less
    // than one record.
    const struct {
        off_t names, keps;
        const char* message;
    } cases[] = {
        {3599, 17800, "Damaged file: stnmfile (3599 bytes, 3600 expected)"},
        {0, 17800, "Damaged file: stnmfile (0 bytes, 3600 expected)"},
        {3600, 17799, "Damaged file: kepfile (17799 bytes, 17800 expected)"},
        {3600, 50 * 178, "Damaged file: kepfile (8900 bytes, 17800 expected)"},
        {3600, 100, "Damaged file: kepfile (100 bytes, 17800 expected)"},
    };
    for (auto& c : cases) {
        for (int kboth : {0, 1}) {
            SCOPED_TRACE(std::string(c.message) + (kboth ? ", kboth" : ""));
            write_names("stnmfile", file_sn);
            write_keps("kepfile", file_kep);
            truncate_to("stnmfile", c.names);
            truncate_to("kepfile", c.keps);
            fill_distinct(znsn, znkep, "MEM");
            for (auto& k : znkep) k.erev = 7;
            ScriptConsole con;
            con.type("x");
            EXPECT_EQ(loadzn(kboth), -1);
            EXPECT_TRUE(con.keys.empty());
            EXPECT_EQ(screen_line(9), c.message);
            EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
            // Had the 8900-byte file been read straight into the table, slots 0 to 49 would now
            // hold its records. The names must stay too when only the Kep file is short, so
            // neither table may change before both files have proved whole.
            for (int i : {0, 49, 99}) {
                EXPECT_TRUE(name_is(znsn[i], "MEM", i)) << i;
                EXPECT_EQ(znkep[i].erev, 7) << i;
            }
            EXPECT_EQ(sf.chflag, 0);
            EXPECT_EQ(kf.chflag, 0);
            EXPECT_EQ(sf.chan, nullptr);
            EXPECT_EQ(kf.chan, nullptr);
        }
    }
}

// A longer file gives its first 100 records.
TEST_F(LoadZn, LongerFilesGiveTheirFirstRecords) {
    // The extra bytes are zeros: a single one, as many as one Kep record, and many records' worth.
    for (off_t more : {1, 178, 5000}) {
        SCOPED_TRACE(more);
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
        truncate_to("stnmfile", 3600 + more);
        truncate_to("kepfile", 17800 + more);
        fill_distinct(znsn, znkep, "MEM");
        EXPECT_EQ(loadzn(1), 0);
        for (int i : {0, 3, 49, 98, 99}) {
            EXPECT_TRUE(name_is(znsn[i], "FILE", i)) << i;
            EXPECT_TRUE(kep_is_distinct(znkep[i], i)) << i;
        }
    }
}

// A read error part-way through a file is no short file: the bytes are there.
TEST_F(LoadZn, ReadErrorStopsTheCommandAndIsNoDamage) {
    // Reading the first pages of a process's own memory fails with EIO.
    int fd = open("/proc/self/mem", O_RDONLY);
    char byte;
    bool eio = fd >= 0 && pread(fd, &byte, 1, 0) < 0 && errno == EIO;
    if (fd >= 0) close(fd);
    if (!eio) GTEST_SKIP() << "no file here that fails to be read with EIO";
    write_names("stnmfile", file_sn);
    // The link leads to what counts as a regular file of size 0, so judging by size alone would
    // call it damaged. The load has to meet the read error itself and report that.
    ASSERT_EQ(symlink("/proc/self/mem", "kepfile"), 0);
    fill_distinct(znsn, znkep, "MEM");
    ScriptConsole con;
    con.type("x");
    EXPECT_EQ(loadzn(0), -1);
    EXPECT_EQ(screen_line(9), "Cannot read file: kepfile (Input/output error)");
    EXPECT_TRUE(name_is(znsn[5], "MEM", 5));
    EXPECT_EQ(kf.chan, nullptr);
}

// A save cut short that cannot be settled (the name file renamed, then the
// Kep file's new version and the name file's old one taken away) leaves the
// pair mixed: it is not read, and the line says why.
TEST_F(LoadZn, APairWhoseInterruptedSaveCannotBeSettledIsNotRead) {
    write_names("stnmfile", file_sn);
    write_keps("kepfile", file_kep);
    const std::string old_names = read_file("stnmfile");
    // The new contents are as long as the old ones, so both files keep their expected sizes and a
    // size check cannot show that the pair is mixed.
    const std::string new_names(old_names.size(), 'n'), new_keps(read_file("kepfile").size(), 'k');
    ASSERT_TRUE(killed_save("stnmfile", "kepfile", new_names, new_keps, STEP_RENAMED));
    for (const std::string& e : dir_entries(".")) {
        // The commit record has to stay, as it shows that a save was under way. Losing the new Kep
        // bytes blocks finishing that save, and losing the old names blocks going back.
        if (e.rfind(".orbmend-", 0) != 0 || e == ".orbmend-commit") continue;
        const std::string bytes = read_file(e);
        if (bytes == new_keps || bytes == old_names) unlink(e.c_str());
    }
    fill_distinct(znsn, znkep, "MEM");
    ScriptConsole con;
    con.type("x");
    EXPECT_EQ(loadzn(0), -1);
    EXPECT_EQ(screen_line(9).rfind("Cannot finish the interrupted save of stnmfile, kepfile: No such file", 0), 0u)
        << screen_line(9);
    EXPECT_TRUE(name_is(znsn[5], "MEM", 5));
    EXPECT_TRUE(file_exists(".orbmend-commit"));
}

// A nonzero chflag keeps that descriptor's table as it is in memory, independently of the other
// one. With both set, even deleted files give 0 and no placeholders.
TEST_F(LoadZn, SetChangeFlagsKeepTheFilesUnread) {
    const struct {
        const char* what;
        int sflag, kflag;
        bool delete_files;
    } cases[] = {
        {"both set, files on disk changed", 1, 1, false},
        {"both set, files deleted", 1, 1, true},
        {"names only set", 1, 0, false},
        {"Kep only set", 0, 1, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again on each pass, because the second case deletes them.
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
        if (c.delete_files) {
            unlink("stnmfile");
            unlink("kepfile");
        }
        fill_distinct(znsn, znkep, "MEM");
        for (auto& k : znkep) k.erev = 7;
        sf.chflag = static_cast<int16_t>(c.sflag);
        kf.chflag = static_cast<int16_t>(c.kflag);
        EXPECT_EQ(loadzn(1), 0);
        for (int i : {0, 50, 99}) {
            EXPECT_EQ(name_is(znsn[i], c.sflag ? "MEM" : "FILE", i), true);
            EXPECT_EQ(znkep[i].erev, c.kflag ? 7 : 1000 + i);
        }
        EXPECT_EQ(sf.chflag, c.sflag);
        EXPECT_EQ(kf.chflag, c.kflag);
        EXPECT_EQ(sf.chan, nullptr);
        EXPECT_EQ(kf.chan, nullptr);
    }
}

// Neither file exists here. With kboth 0 the missing Kep file resets only znkep; with 1 or 2 it
// resets the names as well, although their flag kept them from being read. The result is 0 each
// time: a missing Kep file alone does not give 1.
TEST_F(LoadZn, KbothDecidesWhetherABadKepFileResetsTheNames) {
    // The names stay in memory (their flag is set), so only the Kep reset can touch them.
    sf.chflag = 1;
    const struct {
        int kboth;
        bool names_reset;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.kboth);
        fill_distinct(znsn, znkep, "MEM");
        EXPECT_EQ(loadzn(c.kboth), 0);
        for (int i : {0, 17, 99}) {
            EXPECT_EQ(name_is_placeholder(znsn[i], i), c.names_reset);
            EXPECT_EQ(name_is(znsn[i], "MEM", i), !c.names_reset);
            EXPECT_TRUE(kep_is_placeholder(znkep[i], i));
        }
    }
}

// Names under which no file can exist are missing files.
TEST_F(LoadZn, NamesOfNoFileGivePlaceholders) {
    write_names("stnmfile", file_sn);
    write_keps("kepfile", file_kep);
    // The path "stnmfile/x" runs through a regular file, so opening it fails with ENOTDIR instead
    // of ENOENT; both have to count as missing.
    const char* names[] = {"", "missing/stnmfile", "stnmfile/x"};
    for (const char* n : names) {
        SCOPED_TRACE(n);
        std::strcpy(sf.name, n);
        fill_distinct(znsn, znkep, "MEM");
        EXPECT_EQ(loadzn(0), 1);
        EXPECT_TRUE(name_is_placeholder(znsn[5], 5));
        EXPECT_TRUE(kep_is_placeholder(znkep[5], 5));
        EXPECT_EQ(sf.chan, nullptr);
    }
}

// A file that is there but cannot be read is never taken as missing: the
// command stops with the reason and the pause, the tables as they were, so
// that no placeholder can ever be written over the file.
TEST_F(LoadZn, UnreadableFileStopsTheCommand) {
    write_names("stnmfile", file_sn);
    write_keps("kepfile", file_kep);
    ASSERT_EQ(mkdir("dir", 0755), 0);
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    ASSERT_EQ(symlink("/dev/null", "null"), 0);
    // A directory can be opened for reading and fails only at the read. Opening a fifo with no
    // writer would block, so its type has to be found out without a plain blocking open. The null
    // device would read as empty and look damaged, and its link shows that the target's type
    // decides.
    const struct {
        const char *sname, *kname, *message;
    } cases[] = {
        {"dir", "kepfile", "Cannot read file: dir (Is a directory)"},
        {"stnmfile", "dir", "Cannot read file: dir (Is a directory)"},
        {"fifo", "kepfile", "Not a regular file: fifo"},
        {"stnmfile", "null", "Not a regular file: null"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::strcpy(sf.name, c.sname);
        std::strcpy(kf.name, c.kname);
        fill_distinct(znsn, znkep, "MEM");
        for (auto& k : znkep) k.erev = 7;
        ScriptConsole con;
        con.type("x");
        EXPECT_EQ(loadzn(1), -1);
        EXPECT_TRUE(con.keys.empty());
        EXPECT_EQ(screen_line(9), c.message);
        EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
        EXPECT_TRUE(name_is(znsn[5], "MEM", 5));
        EXPECT_EQ(znkep[5].erev, 7);
        EXPECT_EQ(sf.chan, nullptr);
        EXPECT_EQ(kf.chan, nullptr);
        EXPECT_EQ(sf.chflag, 0);
        EXPECT_EQ(kf.chflag, 0);
    }
}

TEST_F(LoadZn, FileTheUserMayNotReadStopsTheCommand) {
    write_names("stnmfile", file_sn);
    write_keps("kepfile", file_kep);
    // Only the Kep file is closed to others; the name file and the directory stay open to them, so
    // the refusal can come from nowhere else.
    ASSERT_EQ(chmod("kepfile", 0600), 0);
    ASSERT_EQ(chmod("stnmfile", 0644), 0);
    chmod(dir.path().c_str(), 0755);
    int result = as_nobody([] {
        ScriptConsole con;
        con.type("x");
        fill_distinct(znsn, znkep, "MEM");
        if (loadzn(0) != -1) return 1;
        if (screen_line(9) != "Cannot read file: kepfile (Permission denied)") return 2;
        return name_is(znsn[0], "MEM", 0) ? 0 : 3;
    });
    if (result < 0) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(result, 0);
}

// The load notes what each file is on disk, or that it is missing.
TEST_F(LoadZn, WhatWasReadIsNoted) {
    write_names("stnmfile", file_sn);
    EXPECT_EQ(loadzn(1), 0);
    struct stat st;
    ASSERT_EQ(stat("stnmfile", &st), 0);
    EXPECT_EQ(sf.seen.state, SEEN_PRESENT);
    EXPECT_TRUE(seen_unchanged(sf.seen, &st));
    EXPECT_EQ(kf.seen.state, SEEN_MISSING);
    write_names("stnmfile", file_sn);
    // The rewrite has the same bytes and size. Setting the modification time outright makes the
    // difference certain, where a quick rewrite could land on the same timestamp; UTIME_OMIT
    // leaves the access time alone.
    struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "stnmfile", later, 0), 0);
    ASSERT_EQ(stat("stnmfile", &st), 0);
    EXPECT_FALSE(seen_unchanged(sf.seen, &st));
}

// Without the screen (for use where there is none): the file and the reason.
TEST_F(LoadZn, LoadWithoutTheScreenGivesTheFileAndTheReason) {
    write_names("stnmfile", file_sn);
    ASSERT_EQ(mkdir("kepfile", 0755), 0);
    ScriptConsole con;
    fill_distinct(znsn, znkep, "MEM");
    // On failure these receive the descriptor of the file at fault and the errno value. No key is
    // scripted, since this path must not pause.
    const ifile* which = nullptr;
    int err = 0;
    EXPECT_EQ(load_working_set(0, &which, &err), -1);
    EXPECT_EQ(which, &kf);
    EXPECT_EQ(err, EISDIR);
    EXPECT_EQ(screen_line(9), "");
    EXPECT_EQ(con.reads, 0);
    EXPECT_TRUE(name_is(znsn[1], "MEM", 1));
    ASSERT_EQ(rmdir("kepfile"), 0);
    // With the directory gone the Kep file is merely missing, which gives 0; kboth 0 keeps the
    // names just read from being reset.
    EXPECT_EQ(load_working_set(0, &which, &err), 0);
    EXPECT_TRUE(name_is(znsn[1], "FILE", 1));
}

}  // namespace
