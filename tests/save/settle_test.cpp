// What a save that is cut short or fails half way leaves, and what the next
// start makes of it: the pair of one generation, another user's leftovers
// left to their owner, a recovery that cannot act saying so, and records
// that are not acted on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "save/recover.h"
#include "save/save.h"
#include "save/steps.h"
#include "support/fsfail.h"
#include "support/harness.h"
#include "support/killed_save.h"

namespace {

const std::string OLDER_NAMES = "older names";
const std::string OLDER_KEPS = "older keps";
const std::string OLD_NAMES = "old names";
const std::string OLD_KEPS = "old keps";
const std::string NEW_NAMES(3600, 'n');
const std::string NEW_KEPS(17800, 'k');

std::vector<std::string> hidden_in(const std::string& d) {
    std::vector<std::string> out;
    for (const std::string& e : dir_entries(d)) {
        if (e.rfind(".orbmend-", 0) == 0 && e != ".orbmend-lock") out.push_back(e);
    }
    return out;
}

class Settle : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        chmod(dir.path().c_str(), 0755);
    }
    void TearDown() override {
        chmod("shared/sub", 0755);
        chmod("shared", 0755);
    }

    // The pair as this run found it, with NAME~ of an earlier run, in `where`.
    static void old_pair(const std::string& where = ".") {
        write_file(where + "/stnmfile", OLD_NAMES);
        write_file(where + "/kepfile", OLD_KEPS);
        write_file(where + "/stnmfile~", OLDER_NAMES);
        write_file(where + "/kepfile~", OLDER_KEPS);
    }
    // A directory of user NOBODY with the pair in it, all NOBODY's.
    static void shared_pair() {
        ASSERT_EQ(mkdir("shared", 0755), 0);
        old_pair("shared");
        for (const char* p : {"shared", "shared/stnmfile", "shared/kepfile", "shared/stnmfile~", "shared/kepfile~"}) {
            ASSERT_EQ(chown(p, NOBODY, NOBODY), 0);
        }
    }
    int save(const std::string& sname, const std::string& kname) {
        save_part parts[2] = {
            {sname.c_str(), reinterpret_cast<const uint8_t*>(NEW_NAMES.data()), NEW_NAMES.size(), nullptr, 0},
            {kname.c_str(), reinterpret_cast<const uint8_t*>(NEW_KEPS.data()), NEW_KEPS.size(), nullptr, 0}};
        int r = save_files(parts, 2, &backup_err);
        err[0] = parts[0].err;
        err[1] = parts[1].err;
        return r;
    }
    static recovery recover(const std::string& where = ".") {
        recovery rec;
        recover_saves((where + "/stnmfile").c_str(), (where + "/kepfile").c_str(), rec);
        return rec;
    }
    static void expect_pair(const std::string& where, const std::string& names, const std::string& keps) {
        EXPECT_EQ(read_file(where + "/stnmfile"), names);
        EXPECT_EQ(read_file(where + "/kepfile"), keps);
    }

    TempDir dir;
    int err[2] = {-100, -100};
    int backup_err = -100;
};

// The order of the renames: both files, then both NAME~.
constexpr int FIRST_FILE_RENAMED = 0;

// A kill after the first rename: the name file is new, the Kep file old,
// until the next start finishes the save.
bool killed_after_first_rename(const std::string& where) {
    const std::string sname = where + "/stnmfile", kname = where + "/kepfile";
    pid_t pid = fork();
    if (pid == 0) {
        static int renames = 0;
        set_step_hook([](int step, int index, int) {
            if (step == STEP_RENAMED && index == FIRST_FILE_RENAMED && renames++ == 0) kill(getpid(), SIGKILL);
        });
        save_part parts[2] = {
            {sname.c_str(), reinterpret_cast<const uint8_t*>(NEW_NAMES.data()), NEW_NAMES.size(), nullptr, 0},
            {kname.c_str(), reinterpret_cast<const uint8_t*>(NEW_KEPS.data()), NEW_KEPS.size(), nullptr, 0}};
        save_files(parts, 2);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace

// A failed second rename puts the first file's old version back: the pair
// stays old, NAME~ as they were, and nothing hidden or recorded stays.
TEST_F(Settle, AFailedRenameOfTheKepFileUndoesTheNameFile) {
    old_pair();
    StepHook hook([](int step, int index, int) {
        // A directory with a file in it takes no rename.
        if (step == STEP_RENAMED && index == FIRST_FILE_RENAMED) {
            unlink("kepfile");
            mkdir("kepfile", 0755);
            write_file("kepfile/in", "x");
        }
    });
    EXPECT_EQ(save("stnmfile", "kepfile"), -1);
    EXPECT_EQ(err[1], EISDIR);
    EXPECT_EQ(err[0], SAVE_HELD);
    EXPECT_EQ(read_file("stnmfile"), OLD_NAMES);
    EXPECT_EQ(read_file("stnmfile~"), OLDER_NAMES);
    EXPECT_EQ(read_file("kepfile~"), OLDER_KEPS);
    EXPECT_EQ(hidden_in("."), std::vector<std::string>{});
}

// NAME~ that cannot take its rename while an older NAME~ stands there
// leaves both NAME~ of the earlier run, and the files are saved.
TEST_F(Settle, ANameTildeThatFailsLeavesBothNameTildesOfOneGeneration) {
    old_pair();
    static int renamed = 0;
    renamed = 0;
    StepHook hook([](int step, int, int) {
        // Both files and the first NAME~ are renamed: the Kep file's old
        // version, NAME~ to be, goes from under its hidden names.
        if (step != STEP_RENAMED || ++renamed != 3) return;
        for (const std::string& h : hidden_in(".")) {
            if (h != ".orbmend-commit" && read_file(h) == OLD_KEPS) unlink(h.c_str());
        }
    });
    EXPECT_EQ(save("stnmfile", "kepfile"), 0);
    EXPECT_EQ(backup_err, ENOENT);
    expect_pair(".", NEW_NAMES, NEW_KEPS);
    EXPECT_EQ(read_file("stnmfile~"), OLDER_NAMES);
    EXPECT_EQ(read_file("kepfile~"), OLDER_KEPS);
    EXPECT_EQ(hidden_in("."), std::vector<std::string>{});
}

// NAME~ whose name a directory took meanwhile is left out and said; the
// other file's NAME~ is made, as no older NAME~ of the first file stands.
TEST_F(Settle, ANameTildeThatCannotBeMadeIsSaid) {
    old_pair();
    ASSERT_EQ(unlink("stnmfile~"), 0);
    StepHook hook([](int step, int, int) {
        if (step == STEP_COMMIT_SYNCED) mkdir("stnmfile~", 0755);
    });
    EXPECT_EQ(save("stnmfile", "kepfile"), 0);
    EXPECT_NE(backup_err, 0);
    expect_pair(".", NEW_NAMES, NEW_KEPS);
    EXPECT_EQ(read_file("kepfile~"), OLD_KEPS);
}

// User A's save is cut short; user B's start in the same directory leaves
// A's hidden files, whether a record of A names them or not, and A's next
// start settles the save: finished after its commit record, else the old
// pair.
TEST_F(Settle, AnotherUsersLeftoversAreLeftForItsOwner) {
    struct cut {
        const char* what;
        bool after_first_rename;
        int step;
        bool finished;
    };
    const cut cuts[] = {
        {"after the first rename", true, 0, true},
        {"before the commit record", false, STEP_HIDDEN_SYNCED, false},
    };
    for (const cut& c : cuts) {
        SCOPED_TRACE(c.what);
        TempDir::remove_tree(dir.file("shared"));
        shared_pair();
        int killed = as_nobody([&] {
            bool k = c.after_first_rename
                         ? killed_after_first_rename("shared")
                         : killed_save("shared/stnmfile", "shared/kepfile", NEW_NAMES, NEW_KEPS, c.step);
            return k ? 0 : 1;
        });
        if (killed < 0) GTEST_SKIP() << "cannot become user " << NOBODY;
        ASSERT_EQ(killed, 0);
        std::vector<std::string> left = hidden_in("shared");
        ASSERT_FALSE(left.empty());
        // Root's start: nothing of the save is its to settle or take away.
        recovery rec = recover("shared");
        EXPECT_EQ(rec.finished.size() + rec.undone.size(), 0u);
        EXPECT_EQ(hidden_in("shared"), left);
        // The saver's own start settles it.
        ASSERT_EQ(as_nobody([] { return static_cast<int>(recover("shared").finished.size()); }), c.finished ? 1 : 0);
        expect_pair("shared", c.finished ? NEW_NAMES : OLD_NAMES, c.finished ? NEW_KEPS : OLD_KEPS);
        EXPECT_EQ(read_file("shared/stnmfile~"), c.finished ? OLD_NAMES : OLDER_NAMES);
        EXPECT_EQ(read_file("shared/kepfile~"), c.finished ? OLD_KEPS : OLDER_KEPS);
        EXPECT_EQ(hidden_in("shared"), std::vector<std::string>{});
    }
}

// In a directory that takes no rename, the start says it cannot finish the
// save and keeps its record; a save there is refused; once the directory
// takes renames again, the next start finishes it.
TEST_F(Settle, ARecoveryThatCannotActSaysSoAndKeepsTheRecord) {
    struct place {
        const char* what;
        std::string kep_dir;     // the Kep file's directory, which takes no rename
        std::string names_then;  // the name file while the save is not settled
    };
    const place places[] = {
        {"one directory", "shared", OLD_NAMES},
        {"the Kep file's own directory", "shared/sub", NEW_NAMES},
    };
    for (const place& p : places) {
        SCOPED_TRACE(p.what);
        chmod("shared/sub", 0755);
        chmod("shared", 0755);
        TempDir::remove_tree(dir.file("shared"));
        shared_pair();
        ASSERT_EQ(mkdir("shared/sub", 0755), 0);
        ASSERT_EQ(chown("shared/sub", NOBODY, NOBODY), 0);
        const std::string kep = p.kep_dir + "/kepfile";
        if (p.kep_dir != "shared") {
            ASSERT_EQ(rename("shared/kepfile", kep.c_str()), 0);
        }
        int killed = as_nobody([&] {
            return killed_save("shared/stnmfile", kep.c_str(), NEW_NAMES, NEW_KEPS, STEP_COMMIT_SYNCED) ? 0 : 1;
        });
        if (killed < 0) GTEST_SKIP() << "cannot become user " << NOBODY;
        ASSERT_EQ(killed, 0);
        ASSERT_EQ(chmod(p.kep_dir.c_str(), 0555), 0);
        int result = as_nobody([&] {
            recovery rec;
            recover_saves("shared/stnmfile", kep.c_str(), rec);
            if (!rec.finished.empty() || !rec.undone.empty()) return 1;
            if (rec.unsettled != std::vector<std::string>{"shared/stnmfile, " + kep + ": Permission denied"}) return 2;
            save_part parts[2] = {
                {"shared/stnmfile", reinterpret_cast<const uint8_t*>(OLD_NAMES.data()), OLD_NAMES.size(), nullptr, 0},
                {kep.c_str(), reinterpret_cast<const uint8_t*>(OLD_KEPS.data()), OLD_KEPS.size(), nullptr, 0}};
            if (save_files(parts, 2) != -1 || parts[0].err != SAVE_UNSETTLED) return 3;
            return 0;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(read_file("shared/stnmfile"), p.names_then);
        EXPECT_EQ(read_file(kep), OLD_KEPS);
        EXPECT_TRUE(file_exists("shared/.orbmend-commit"));
        ASSERT_EQ(chmod(p.kep_dir.c_str(), 0755), 0);
        EXPECT_EQ(as_nobody([&] {
                      recovery rec;
                      recover_saves("shared/stnmfile", kep.c_str(), rec);
                      return static_cast<int>(rec.finished.size());
                  }),
                  1);
        EXPECT_EQ(read_file("shared/stnmfile"), NEW_NAMES);
        EXPECT_EQ(read_file(kep), NEW_KEPS);
    }
}

// The Kep file's new hidden version gone after the name file's rename: the
// save cannot be finished, and is undone to the old pair, never finished into
// a mixed one. The NAME~ to be stay where they were.
TEST_F(Settle, RecoveryWithOneNewVersionGoneUndoes) {
    old_pair();
    ASSERT_TRUE(killed_after_first_rename("."));
    int removed = 0;
    for (const std::string& h : hidden_in(".")) {
        if (h != ".orbmend-commit" && read_file(h) == NEW_KEPS) removed += unlink(h.c_str()) == 0;
    }
    ASSERT_EQ(removed, 1);
    recovery rec = recover();
    EXPECT_EQ(rec.undone, std::vector<std::string>{"./stnmfile, ./kepfile"});
    EXPECT_EQ(rec.finished, std::vector<std::string>{});
    expect_pair(".", OLD_NAMES, OLD_KEPS);
    EXPECT_EQ(read_file("stnmfile~"), OLDER_NAMES);
    EXPECT_EQ(read_file("kepfile~"), OLDER_KEPS);
    EXPECT_EQ(hidden_in("."), std::vector<std::string>{});
}

// A file renamed over the Kep file before the start keeps its bytes: the
// save is undone around it.
TEST_F(Settle, AFileRenamedOverTheKepFileBeforeRecoveryKeepsItsBytes) {
    old_pair();
    ASSERT_TRUE(killed_save("stnmfile", "kepfile", NEW_NAMES, NEW_KEPS, STEP_COMMIT_SYNCED));
    write_file("other", "another program's keps");
    ASSERT_EQ(rename("other", "kepfile"), 0);
    recovery rec = recover();
    EXPECT_EQ(rec.finished, std::vector<std::string>{});
    expect_pair(".", OLD_NAMES, "another program's keps");
    EXPECT_EQ(hidden_in("."), std::vector<std::string>{});
}

// Records that are not what a save writes are not acted on: a commit record
// with anything after its end, and a rollback record under the commit
// record's name.
TEST_F(Settle, RecordsThatAreNotWholeOrNotTheirKindAreNotActedOn) {
    struct record_case {
        const char* what;
        int step;
        bool in_place;
        std::function<void()> spoil;
    };
    const record_case cases[] = {
        {"junk after the end", STEP_COMMIT_SYNCED, false,
         [] {
             int fd = open(".orbmend-commit", O_WRONLY | O_APPEND);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(write(fd, "x\n", 2), 2);
             close(fd);
         }},
        {"rollback record as the commit record", STEP_IN_PLACE_SYNCED, true,
         [] { ASSERT_EQ(rename(".orbmend-rollback", ".orbmend-commit"), 0); }},
    };
    for (const record_case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& e : dir_entries(".")) unlink(e.c_str());
        old_pair();
        // Hard-linked, the Kep file is written in place.
        if (c.in_place) {
            ASSERT_EQ(link("kepfile", "kep-link"), 0);
        }
        ASSERT_TRUE(killed_save("stnmfile", "kepfile", NEW_NAMES, NEW_KEPS, c.step));
        c.spoil();
        std::string names = read_file("stnmfile"), keps = read_file("kepfile");
        recovery rec = recover();
        EXPECT_EQ(rec.finished, std::vector<std::string>{});
        EXPECT_EQ(rec.undone, std::vector<std::string>{});
        EXPECT_EQ(read_file("stnmfile"), names);
        EXPECT_EQ(read_file("kepfile"), keps);
        EXPECT_FALSE(file_exists(".orbmend-commit"));
    }
}

// A record of another user in the way of a save names itself and its owner.
TEST_F(Settle, AnotherUsersRecordThatBlocksASaveIsNamedWithItsOwner) {
    shared_pair();
    ASSERT_EQ(chmod("shared", 01777), 0);
    int made = as_nobody([] {
        write_file("shared/.orbmend-commit", "x\n");
        return file_exists("shared/.orbmend-commit") ? 0 : 1;
    });
    if (made < 0) GTEST_SKIP() << "cannot become user " << NOBODY;
    ASSERT_EQ(made, 0);
    EXPECT_EQ(save("shared/stnmfile", "shared/kepfile"), -1);
    EXPECT_EQ(err[0], SAVE_FOREIGN_RECORD);
    EXPECT_STREQ(save_reason(err[0]), ".orbmend-commit belongs to uid 65534, another user's interrupted save");
    expect_pair("shared", OLD_NAMES, OLD_KEPS);
}

// A record may name only plain names in the pair's own directories: one that
// names a file elsewhere is left alone, with a message, even for root.
TEST_F(Settle, ARecordNamingAFileOutsideThePairIsIgnored) {
    ASSERT_EQ(mkdir("pair", 0755), 0);
    old_pair("pair");
    write_file("outside", "not the pair's");
    // A commit record as a save writes one, but renaming over ../outside.
    ASSERT_TRUE(killed_save("pair/stnmfile", "pair/kepfile", NEW_NAMES, NEW_KEPS, STEP_COMMIT_SYNCED));
    std::string rec = read_file("pair/.orbmend-commit");
    size_t at = rec.find(" 7:kepfile ");
    ASSERT_NE(at, std::string::npos);
    rec.replace(at, 11, " 10:../outside ");
    ASSERT_EQ(unlink("pair/.orbmend-commit"), 0);
    write_file("pair/.orbmend-commit", rec);
    recovery r = recover("pair");
    EXPECT_EQ(r.finished, std::vector<std::string>{});
    ASSERT_EQ(r.ignored.size(), 1u);
    EXPECT_NE(r.ignored[0].find("Ignored .orbmend-commit"), std::string::npos) << r.ignored[0];
    EXPECT_EQ(read_file("outside"), "not the pair's");
    expect_pair("pair", OLD_NAMES, OLD_KEPS);
}

// The old bytes of a file written in place that cannot be put back (the
// commit record cannot be made, and a file size limit stops the restore) stay
// in the rollback record, and the next start puts them back.
TEST_F(Settle, TheRollbackRecordIsKeptWhenTheOldBytesCannotBePutBack) {
    old_pair();
    ASSERT_EQ(link("kepfile", "kep-link"), 0);
    static FileSizeLimit* limit = nullptr;
    {
        StepHook hook([](int step, int, int) {
            if (step == STEP_IN_PLACE_SYNCED && !limit) limit = new FileSizeLimit(0);
        });
        EXPECT_EQ(save("stnmfile", "kepfile"), -1);
    }
    ASSERT_TRUE(limit && limit->ok());
    delete limit;
    limit = nullptr;
    EXPECT_EQ(err[0], EFBIG);
    EXPECT_TRUE(file_exists(".orbmend-rollback"));
    EXPECT_FALSE(file_exists(".orbmend-commit"));
    EXPECT_EQ(recover().undone, std::vector<std::string>{"stnmfile, kepfile"});
    expect_pair(".", OLD_NAMES, OLD_KEPS);
    EXPECT_EQ(read_file("kep-link"), OLD_KEPS);
}

// After its old bytes are read, a file to be written in place is checked
// once more: a rewrite at the same size with its modification time put back,
// made right after the first check, is refused as a change.
TEST_F(Settle, TheVersionIsCheckedAgainAfterTheOldBytesAreRead) {
    old_pair();
    ASSERT_EQ(link("kepfile", "kep-link"), 0);
    file_seen kseen = {};
    struct stat st = {};
    ASSERT_EQ(stat("kepfile", &st), 0);
    seen_present(kseen, st);
    StepHook hook([](int step, int, int) {
        if (step != STEP_CHECKED) return;
        struct stat before = {};
        stat("kepfile", &before);
        int fd = open("kepfile", O_WRONLY);
        if (fd < 0 || pwrite(fd, "OLD KEPS", 8, 0) != 8) std::abort();
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        futimens(fd, times);
        close(fd);
    });
    save_part part = {"kepfile", reinterpret_cast<const uint8_t*>(NEW_KEPS.data()), NEW_KEPS.size(), &kseen, 0};
    EXPECT_EQ(save_files(&part, 1), -1);
    EXPECT_EQ(part.err, SAVE_CHANGED);
    EXPECT_EQ(read_file("kepfile"), "OLD KEPS");
}

// A save written wholly in place whose rollback record cannot be taken away
// is no success: the next start, which finds the record, puts the old bytes
// back, as for any save that failed.
TEST_F(Settle, ARollbackRecordThatCannotBeRemovedFailsTheSave) {
    shared_pair();
    ASSERT_EQ(mkdir("state", 0755), 0);
    ASSERT_EQ(chown("state", NOBODY, NOBODY), 0);
    ASSERT_EQ(chmod("shared", 0555), 0);
    static std::string state, place;
    state = dir.file("state");
    place = state + "/orbmend";
    int result = as_nobody([this] {
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        StepHook hook([](int step, int, int) {
            if (step == STEP_RENAMES_SYNCED) chmod(place.c_str(), 0555);
        });
        int r = save("shared/stnmfile", "shared/kepfile");
        chmod(place.c_str(), 0700);
        if (r != -1 || (err[0] != EACCES && err[1] != EACCES)) return 1;
        recovery rec = recover("shared");
        return rec.undone.size() == 1 ? 0 : 2;
    });
    if (result < 0) GTEST_SKIP() << "cannot become user " << NOBODY;
    EXPECT_EQ(result, 0);
    expect_pair("shared", OLD_NAMES, OLD_KEPS);
}

// A rollback record is put back only into the file its save cut short: the
// pair made again in its place, whose files have the same inode numbers, is
// never touched, and the stale record goes with a message.
TEST_F(Settle, AStaleRollbackRecordIsNotAppliedToANewPair) {
    old_pair();
    ASSERT_EQ(link("stnmfile", "stnm-link"), 0);
    ASSERT_EQ(link("kepfile", "kep-link"), 0);
    ASSERT_TRUE(killed_save("stnmfile", "kepfile", NEW_NAMES, NEW_KEPS, STEP_IN_PLACE_SYNCED));
    ASSERT_TRUE(file_exists(".orbmend-rollback"));
    const ino_t ino = [] {
        struct stat st = {};
        stat("kepfile", &st);
        return st.st_ino;
    }();
    for (const char* f : {"kepfile", "kep-link"}) unlink(f);
    write_file("kepfile", "the new pair's keps");
    for (const char* f : {"stnmfile", "stnm-link"}) unlink(f);
    write_file("stnmfile", "the new pair's names");
    struct stat st = {};
    ASSERT_EQ(stat("kepfile", &st), 0);
    if (st.st_ino != ino) GTEST_SKIP() << "the file system gave the new file another inode";
    recovery rec = recover();
    EXPECT_EQ(rec.undone, std::vector<std::string>{});
    ASSERT_FALSE(rec.ignored.empty());
    EXPECT_NE(rec.ignored[0].find("Dropped the stale rollback record"), std::string::npos) << rec.ignored[0];
    expect_pair(".", "the new pair's names", "the new pair's keps");
    EXPECT_FALSE(file_exists(".orbmend-rollback"));
}

// A commit record of the earlier version, without the hidden links this
// version keeps to undo a rename, that a save cut short before an upgrade
// left: the next start finishes it.
TEST_F(Settle, AnEarlierVersionsCommitRecordIsFinished) {
    old_pair();
    write_file(".orbmend-1-0", NEW_NAMES);
    struct stat st = {};
    ASSERT_EQ(stat(".orbmend-1-0", &st), 0);
    write_file(".orbmend-commit",
               "orbmend commit 1\nname 8:stnmfile\nname 7:kepfile\nrename 0: 12:.orbmend-1-0 8:stnmfile " +
                   std::to_string(st.st_ino) + " 0\nend\n");
    ASSERT_EQ(chmod(".orbmend-commit", 0600), 0);
    EXPECT_EQ(recover().finished, std::vector<std::string>{"stnmfile, kepfile"});
    expect_pair(".", NEW_NAMES, OLD_KEPS);
    EXPECT_FALSE(file_exists(".orbmend-commit"));
}
