// The pair save: one step for both files, never a torn, mixed or misplaced
// file. Every failure here is made on files that exist, so a save that wrote
// them directly would be caught.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "save/backups.h"
#include "save/recover.h"
#include "save/save.h"
#include "save/steps.h"
#include "save/syncspy.h"
#include "support/fsfail.h"
#include "support/harness.h"
#include "support/killed_save.h"

namespace {

const std::string OLD_NAMES = "old names";
const std::string OLD_KEPS = "old keps";
const std::string NEW_NAMES(3600, 'n');
const std::string NEW_KEPS(17800, 'k');

// Every name in a directory, hidden ones too, sorted.
struct stat stat_of(const std::string& path) {
    struct stat st = {};
    stat(path.c_str(), &st);
    return st;
}

class Save : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }

    // Saves the pair; the results are in err[0] (names) and err[1] (Kep).
    int save(const std::string& sname, const std::string& kname, const std::string& names = NEW_NAMES,
             const std::string& keps = NEW_KEPS) {
        save_part parts[2] = {{sname.c_str(), reinterpret_cast<const uint8_t*>(names.data()), names.size(), &sseen, 0},
                              {kname.c_str(), reinterpret_cast<const uint8_t*>(keps.data()), keps.size(), &kseen, 0}};
        int r = save_files(parts, 2);
        err[0] = parts[0].err;
        err[1] = parts[1].err;
        return r;
    }
    int save_one(const std::string& name, const std::string& data = NEW_NAMES) {
        save_part part = {name.c_str(), reinterpret_cast<const uint8_t*>(data.data()), data.size(), &sseen, 0};
        int r = save_files(&part, 1);
        err[0] = part.err;
        return r;
    }
    void old_pair(const std::string& where = ".") {
        write_file(where + "/stnmfile", OLD_NAMES);
        write_file(where + "/kepfile", OLD_KEPS);
    }
    void expect_old_pair(const std::string& where = ".") {
        EXPECT_EQ(read_file(where + "/stnmfile"), OLD_NAMES);
        EXPECT_EQ(read_file(where + "/kepfile"), OLD_KEPS);
    }

    TempDir dir;
    file_seen sseen = {};
    file_seen kseen = {};
    int err[2] = {-100, -100};
};

TEST_F(Save, BothFilesAreReplacedAndTheOldOnesKeptAsBackups) {
    old_pair();
    ASSERT_EQ(save("stnmfile", "kepfile"), 0);
    EXPECT_EQ(err[0], 0);
    EXPECT_EQ(err[1], 0);
    EXPECT_EQ(read_file("stnmfile"), NEW_NAMES);
    EXPECT_EQ(read_file("kepfile"), NEW_KEPS);
    EXPECT_EQ(read_file("stnmfile~"), OLD_NAMES);
    EXPECT_EQ(read_file("kepfile~"), OLD_KEPS);
    EXPECT_EQ(dir_entries("."), (std::vector<std::string>{"kepfile", "kepfile~", "stnmfile", "stnmfile~"}));
}

// The first test: a write that fails leaves the old bytes of a file
// that exists. The limit lets the name file through and stops the Kep file,
// so this is also the pair rule: the first is written, the second fails, and
// neither is replaced.
TEST_F(Save, FileSizeLimitAfterTheNameFileReplacesNeither) {
    old_pair();
    FileSizeLimit limit(10000);
    ASSERT_TRUE(limit.ok());
    EXPECT_EQ(save("stnmfile", "kepfile"), -1);
    EXPECT_EQ(err[0], SAVE_HELD);
    EXPECT_EQ(err[1], EFBIG);
    expect_old_pair();
    EXPECT_EQ(dir_entries("."), (std::vector<std::string>{"kepfile", "stnmfile"})) << "a temporary file stayed";
}

TEST_F(Save, FullFileSystemAfterTheNameFileReplacesNeither) {
    TinyFs fs(dir.file("small"), 16);
    if (!fs.ok()) GTEST_SKIP() << "mounting a small tmpfs is not allowed here";
    old_pair("small");
    EXPECT_EQ(save("small/stnmfile", "small/kepfile"), -1);
    EXPECT_EQ(err[0], SAVE_HELD);
    EXPECT_EQ(err[1], ENOSPC);
    expect_old_pair("small");
    EXPECT_EQ(dir_entries("small"), (std::vector<std::string>{"kepfile", "stnmfile"}));
    // Once there is room, the same save goes through.
    unlink("small/stnmfile");
    EXPECT_EQ(save("small/stnmfile", "small/kepfile", std::string(3600, 'n'), std::string(4000, 'k')), 0);
    EXPECT_EQ(read_file("small/kepfile"), std::string(4000, 'k'));
}

TEST_F(Save, PairInTwoDirectoriesFailsAsOne) {
    TinyFs fs(dir.file("small"), 8);
    if (!fs.ok()) GTEST_SKIP() << "mounting a small tmpfs is not allowed here";
    write_file("stnmfile", OLD_NAMES);
    write_file("small/kepfile", OLD_KEPS);
    EXPECT_EQ(save("stnmfile", "small/kepfile"), -1);
    EXPECT_EQ(err[0], SAVE_HELD);
    EXPECT_EQ(err[1], ENOSPC);
    EXPECT_EQ(read_file("stnmfile"), OLD_NAMES);
    EXPECT_EQ(read_file("small/kepfile"), OLD_KEPS);
    EXPECT_EQ(dir_entries("."), (std::vector<std::string>{"small", "stnmfile"}));
}

// Each file that cannot be saved is named with its own reason.
TEST_F(Save, EachFailureHasItsOwnReason) {
    write_file("plain", "not a directory");
    const struct {
        const char *sname, *kname;
        int serr, kerr;
    } cases[] = {
        {"plain/stnmfile", "kepfile", ENOTDIR, SAVE_HELD},
        {"stnmfile", "nodir/kepfile", SAVE_HELD, ENOENT},
        {"plain/stnmfile", "nodir/kepfile", ENOTDIR, ENOENT},
        {"", "kepfile", ENOENT, SAVE_HELD},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.sname) + " " + c.kname);
        old_pair();
        EXPECT_EQ(save(c.sname, c.kname), -1);
        EXPECT_EQ(err[0], c.serr);
        EXPECT_EQ(err[1], c.kerr);
        expect_old_pair();
        EXPECT_EQ(read_file("plain"), "not a directory");
    }
    EXPECT_STREQ(save_reason(SAVE_CHANGED), "changed on disk since it was read");
    EXPECT_STREQ(save_reason(SAVE_NOT_REGULAR), "Not a regular file");
    EXPECT_STREQ(save_reason(ENOENT), "No such file or directory");
}

TEST_F(Save, SymbolicLinksAreFollowedAndPermissionsKept) {
    ASSERT_EQ(mkdir("real", 0755), 0);
    write_file("real/stnmfile", "old");
    chmod("real/stnmfile", 0640);
    ASSERT_EQ(symlink("real/stnmfile", "stnmfile"), 0);
    ASSERT_EQ(save_one("stnmfile"), 0);
    struct stat st;
    ASSERT_EQ(lstat("stnmfile", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat("real/stnmfile", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_size, 3600);
    EXPECT_EQ(dir_entries("real"), (std::vector<std::string>{"stnmfile", "stnmfile~"}));
}

// A link target of 250 characters is a valid name; the temporary and hidden
// names never add to it. A NAME~ that would be too long is left out.
TEST_F(Save, LongTargetNamesSave) {
    for (size_t len : {250u, 255u}) {
        SCOPED_TRACE(len);
        std::string target(len, 'z');
        write_file(target, "old");
        unlink("zn");
        ASSERT_EQ(symlink(target.c_str(), "zn"), 0);
        sseen = {};
        EXPECT_EQ(save_one("zn"), 0) << save_reason(err[0]);
        EXPECT_EQ(read_file(target), NEW_NAMES);
        EXPECT_EQ(file_exists(target + "~"), len < 255);
        unlink(target.c_str());
        unlink((target + "~").c_str());
    }
}

TEST_F(Save, OnlyRegularFilesAreReplaced) {
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    ASSERT_EQ(mkdir("dir", 0755), 0);
    ASSERT_EQ(symlink("/dev/null", "null"), 0);
    ASSERT_EQ(symlink("fifo", "to-fifo"), 0);
    for (const char* name : {"fifo", "dir", "null", "to-fifo"}) {
        SCOPED_TRACE(name);
        // A pipe without a reader would block an opening for writing: this returns.
        EXPECT_EQ(save_one(name), -1);
        EXPECT_EQ(err[0], SAVE_NOT_REGULAR);
    }
    EXPECT_TRUE(S_ISFIFO(stat_of("fifo").st_mode));
    EXPECT_TRUE(S_ISDIR(stat_of("dir").st_mode));
    EXPECT_TRUE(S_ISCHR(stat_of("/dev/null").st_mode));
    EXPECT_EQ(dir_entries("dir"), std::vector<std::string>{});
}

TEST_F(Save, OneFileCannotBeBothOfThePair) {
    write_file("zn", "old");
    ASSERT_EQ(symlink("zn", "link"), 0);
    ASSERT_EQ(mkdir("sub", 0755), 0);
    const struct {
        const char *sname, *kname;
    } cases[] = {{"zn", "zn"}, {"zn", "link"}, {"sub/../zn", "zn"}, {"new", "./new"}, {"sub/../new", "new"}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.sname) + " " + c.kname);
        EXPECT_EQ(save(c.sname, c.kname), -1);
        EXPECT_EQ(err[0], SAVE_SAME);
        EXPECT_EQ(err[1], SAVE_SAME);
        EXPECT_EQ(read_file("zn"), "old");
        EXPECT_FALSE(file_exists("new"));
    }
}

// What this run saw of a file, and what another program did to it since.
TEST_F(Save, AFileChangedOnDiskIsNotOverwritten) {
    const struct {
        const char* what;
        void (*change)();
        bool saves;
    } cases[] = {
        {"unchanged", [] {}, true},
        {"rewritten in place",
         [] {
             write_file("stnmfile", "OLD NAMES");
             struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
             utimensat(AT_FDCWD, "stnmfile", later, 0);
         },
         false},
        {"rewritten at the same size, its modification time put back",
         [] {
             struct stat st = stat_of("stnmfile");
             write_file("stnmfile", "OLD NAMES");
             struct timespec back[2] = {st.st_atim, st.st_mtim};
             utimensat(AT_FDCWD, "stnmfile", back, 0);
         },
         false},
        {"grown", [] { write_file("stnmfile", OLD_NAMES + "!"); }, false},
        {"replaced by a rename",
         [] {
             write_file("other", OLD_NAMES);
             rename("other", "stnmfile");
         },
         false},
        {"deleted", [] { unlink("stnmfile"); }, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        old_pair();
        seen_present(sseen, stat_of("stnmfile"));
        seen_present(kseen, stat_of("kepfile"));
        c.change();
        std::string names_before = read_file("stnmfile");
        EXPECT_EQ(save("stnmfile", "kepfile"), c.saves ? 0 : -1);
        if (c.saves) {
            EXPECT_EQ(read_file("stnmfile"), NEW_NAMES);
            EXPECT_EQ(read_file("kepfile"), NEW_KEPS);
        } else {
            EXPECT_EQ(err[0], SAVE_CHANGED);
            EXPECT_EQ(err[1], SAVE_HELD);
            EXPECT_EQ(read_file("stnmfile"), names_before);
            EXPECT_EQ(read_file("kepfile"), OLD_KEPS);
            // Refused once, refused again: the other program's file is still not what this run read.
            EXPECT_EQ(save("stnmfile", "kepfile"), -1);
            EXPECT_EQ(err[0], SAVE_CHANGED);
            EXPECT_EQ(read_file("stnmfile"), names_before);
            EXPECT_EQ(read_file("kepfile"), OLD_KEPS);
        }
    }
}

TEST_F(Save, AFileThatAppearedWhereNoneWasIsNotOverwritten) {
    seen_missing(sseen);
    seen_missing(kseen);
    write_file("kepfile", "written by another copy");
    EXPECT_EQ(save("stnmfile", "kepfile"), -1);
    EXPECT_EQ(err[0], SAVE_HELD);
    EXPECT_EQ(err[1], SAVE_CHANGED);
    EXPECT_FALSE(file_exists("stnmfile"));
    EXPECT_EQ(read_file("kepfile"), "written by another copy");
}

// The save notes what it wrote, so the run's next save finds the files as it
// left them; and only the first save of the run makes NAME~.
TEST_F(Save, TheRunsOwnWritesAreNoChangeAndBackupIsMadeOnce) {
    old_pair();
    seen_present(sseen, stat_of("stnmfile"));
    seen_present(kseen, stat_of("kepfile"));
    struct stat old_inode = stat_of("stnmfile");
    ASSERT_EQ(save("stnmfile", "kepfile"), 0);
    // Where the save renames, NAME~ is the old file itself, not a copy.
    EXPECT_EQ(stat_of("stnmfile~").st_ino, old_inode.st_ino);
    EXPECT_EQ(save("stnmfile", "kepfile", std::string(3600, 'N'), std::string(17800, 'K')), 0);
    EXPECT_EQ(read_file("stnmfile"), std::string(3600, 'N'));
    EXPECT_EQ(read_file("stnmfile~"), OLD_NAMES);
    EXPECT_EQ(read_file("kepfile~"), OLD_KEPS);
}

TEST_F(Save, BackupThatCannotBeMadeNeverFailsTheSave) {
    old_pair();
    ASSERT_EQ(mkdir("stnmfile~", 0755), 0);
    write_file("kepfile~", "an older run's backup");
    ASSERT_EQ(save("stnmfile", "kepfile"), 0);
    EXPECT_TRUE(S_ISDIR(stat_of("stnmfile~").st_mode));
    EXPECT_EQ(read_file("kepfile~"), OLD_KEPS);
    EXPECT_EQ(read_file("stnmfile"), NEW_NAMES);
    EXPECT_EQ(dir_entries("."), (std::vector<std::string>{"kepfile", "kepfile~", "stnmfile", "stnmfile~"}));
}

// NAME~ that cannot take its rename by the time the save comes to it (a
// directory made there meanwhile) is left out, and its hidden name goes.
TEST_F(Save, NameTildeThatCannotTakeItsRenameLeavesNoHiddenName) {
    old_pair();
    StepHook hook([](int step, int index, int) {
        if (step == STEP_BACKUP_READY && index == 0) mkdir("stnmfile~", 0755);
    });
    ASSERT_EQ(save("stnmfile", "kepfile"), 0);
    EXPECT_TRUE(S_ISDIR(stat_of("stnmfile~").st_mode));
    EXPECT_EQ(read_file("kepfile~"), OLD_KEPS);
    EXPECT_EQ(read_file("stnmfile"), NEW_NAMES);
    EXPECT_EQ(dir_entries("."), (std::vector<std::string>{"kepfile", "kepfile~", "stnmfile", "stnmfile~"}));
}

// The old files are tested once more when the new versions are ready: a
// program that rewrites one meanwhile, at the same size and with its
// modification time put back, is seen by the change time, and nothing is
// replaced, whether the save renames or writes in place.
TEST_F(Save, ARewriteWhileTheNewVersionsAreMadeIsSeen) {
    static const char* rewritten;
    const struct {
        const char* file;
        bool in_place;
    } cases[] = {{"stnmfile", false}, {"kepfile", false}, {"kepfile", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.in_place ? " in place" : ""));
        unlink("kep-link");
        old_pair();
        if (c.in_place) {
            ASSERT_EQ(link("kepfile", "kep-link"), 0);
        }
        seen_present(sseen, stat_of("stnmfile"));
        seen_present(kseen, stat_of("kepfile"));
        rewritten = c.file;
        StepHook hook([](int step, int, int) {
            if (step != STEP_PREPARED) return;
            struct stat st = stat_of(rewritten);
            int fd = open(rewritten, O_WRONLY);
            if (fd < 0 || pwrite(fd, "OLD", 3, 0) != 3) return;
            struct timespec back[2] = {st.st_atim, st.st_mtim};
            futimens(fd, back);
            close(fd);
        });
        EXPECT_EQ(save("stnmfile", "kepfile"), -1);
        bool names_changed = std::string(c.file) == "stnmfile";
        EXPECT_EQ(err[0], names_changed ? SAVE_CHANGED : SAVE_HELD);
        EXPECT_EQ(err[1], names_changed ? SAVE_HELD : SAVE_CHANGED);
        EXPECT_EQ(read_file("stnmfile"), names_changed ? "OLD names" : OLD_NAMES);
        EXPECT_EQ(read_file("kepfile"), names_changed ? OLD_KEPS : "OLD keps");
        std::vector<std::string> left = {"kepfile", "stnmfile"};
        if (c.in_place) left.insert(left.begin(), "kep-link");
        EXPECT_EQ(dir_entries("."), left) << "a hidden name or a record stayed";
    }
}

// Every new file is synced before the commit record names it, and a file
// written in place after its last block: the calls themselves are seen.
TEST_F(Save, EveryNewFileIsSyncedBeforeTheCommit) {
    struct mark {
        int step, index;
        size_t syncs;
    };
    static std::vector<mark> marks;
    for (bool in_place : {false, true}) {
        SCOPED_TRACE(in_place ? "Kep file in place" : "renamed");
        unlink("kep-link");
        old_pair();
        if (in_place) {
            ASSERT_EQ(link("kepfile", "kep-link"), 0);
        }
        sseen = kseen = {};
        backups_forget();  // each case a run of its own
        marks.clear();
        StepHook hook([](int step, int index, int) { marks.push_back({step, index, syncspy_count()}); });
        syncspy_start();
        int r = save("stnmfile", "kepfile");
        std::vector<synced> syncs = syncspy_stop();
        ASSERT_EQ(r, 0);
        auto at = [&](int step, int index) {
            size_t n = SIZE_MAX;
            for (const mark& m : marks) {
                if (m.step == step && (index < 0 || m.index == index)) n = m.syncs;
            }
            return n;
        };
        size_t commit = at(STEP_COMMIT_SYNCED, -1);
        ASSERT_NE(commit, SIZE_MAX);
        // Where the save renames, NAME~ is the old file itself, which no save
        // wrote; in place, NAME~ is a copy.
        std::vector<std::string> written = {"stnmfile", "kepfile"};
        if (in_place) written.push_back("kepfile~");
        for (const std::string& name : written) {
            SCOPED_TRACE(name);
            struct stat st = stat_of(name);
            size_t from = in_place && name == "kepfile" ? at(STEP_IN_PLACE_BLOCK, 1) : 0;
            bool synced_in_time = false;
            for (size_t i = from; i < commit && i < syncs.size(); i++) {
                synced_in_time |= syncs[i].dev == st.st_dev && syncs[i].ino == st.st_ino;
            }
            EXPECT_TRUE(synced_in_time);
        }
    }
}

// NAME~ of both files from one generation: where one file cannot have its
// NAME~ (its directory takes no file) while an older one stands there, the
// other file's older NAME~ stays too.
TEST_F(Save, BothNameTildesStayOfOneGeneration) {
    for (const char* d : {"ro", "rw", "state"}) ASSERT_EQ(mkdir(d, 0755), 0);
    old_pair("ro");
    write_file("rw/kepfile", OLD_KEPS);
    unlink("ro/kepfile");
    write_file("ro/stnmfile~", "older names");
    write_file("rw/kepfile~", "older keps");
    for (const char* p : {"ro/stnmfile", "ro/stnmfile~", "rw/kepfile", "rw/kepfile~", "ro", "rw", "state"}) {
        ASSERT_EQ(chown(p, NOBODY, NOBODY), 0);
    }
    ASSERT_EQ(chmod("ro", 0555), 0);
    chmod(dir.path().c_str(), 0755);
    std::string state = dir.file("state");
    int result = as_nobody([&] {
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        return save("ro/stnmfile", "rw/kepfile") == 0 ? 0 : 1;
    });
    chmod("ro", 0755);
    if (result < 0) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read_file("ro/stnmfile"), NEW_NAMES);
    EXPECT_EQ(read_file("rw/kepfile"), NEW_KEPS);
    EXPECT_EQ(read_file("ro/stnmfile~"), "older names");
    EXPECT_EQ(read_file("rw/kepfile~"), "older keps");
    EXPECT_EQ(dir_entries("rw"), (std::vector<std::string>{"kepfile", "kepfile~"}));
}

// Root never writes through a symbolic link that another user owns to a file
// that user does not own, nor makes a file through one in a directory not
// the user's: the link planted in a user's directory to a system file.
TEST_F(Save, RootDoesNotWriteThroughALinkAnotherUserPlanted) {
    if (geteuid() != 0) GTEST_SKIP() << "only root follows another user's links here";
    ASSERT_EQ(mkdir("system", 0755), 0);
    ASSERT_EQ(mkdir("user", 0755), 0);
    ASSERT_EQ(chown("user", NOBODY, NOBODY), 0);
    const struct {
        const char* what;
        const char* target;
        uid_t link_owner;
        const char* hop;  // a second link, owned by NOBODY, between kepfile and the target
        bool refused;
    } cases[] = {
        {"the user's link to root's file", "system/file", NOBODY, nullptr, true},
        {"the user's link to a file to be made in root's directory", "system/new", NOBODY, nullptr, true},
        {"root's link to the user's link to root's file", "system/file", 0, "user/hop", true},
        {"the user's link to the user's file", "user/file", NOBODY, nullptr, false},
        {"the user's link to a file to be made in the user's directory", "user/new", NOBODY, nullptr, false},
        {"root's link to root's file", "system/file", 0, nullptr, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("stnmfile", OLD_NAMES);
        write_file("system/file", "root's file");
        write_file("user/file", "the user's file");
        ASSERT_EQ(chown("user/file", NOBODY, NOBODY), 0);
        for (const char* p : {"system/new", "user/new", "user/hop", "kepfile"}) unlink(p);
        if (c.hop) {
            ASSERT_EQ(symlink((std::string("../") + c.target).c_str(), c.hop), 0);
            ASSERT_EQ(lchown(c.hop, NOBODY, NOBODY), 0);
        }
        ASSERT_EQ(symlink(c.hop ? c.hop : c.target, "kepfile"), 0);
        ASSERT_EQ(lchown("kepfile", c.link_owner, c.link_owner), 0);
        sseen = kseen = {};
        EXPECT_EQ(save("stnmfile", "kepfile"), c.refused ? -1 : 0);
        if (c.refused) {
            EXPECT_EQ(err[0], SAVE_HELD);
            EXPECT_EQ(err[1], SAVE_FOREIGN_LINK);
            EXPECT_EQ(read_file("stnmfile"), OLD_NAMES);
            EXPECT_EQ(read_file("system/file"), "root's file");
            EXPECT_FALSE(file_exists("system/new"));
        } else {
            EXPECT_EQ(read_file(c.target), NEW_KEPS);
        }
    }
    EXPECT_STREQ(save_reason(SAVE_FOREIGN_LINK), "Not writing through a link owned by another user");
}

// A file with a second hard link stays one file: written in place, its
// backup a copy made before the write.
TEST_F(Save, HardLinkedFileIsWrittenInPlace) {
    old_pair();
    ASSERT_EQ(link("kepfile", "kep-link"), 0);
    ino_t inode = stat_of("kepfile").st_ino;
    ASSERT_EQ(save("stnmfile", "kepfile"), 0);
    EXPECT_EQ(stat_of("kepfile").st_ino, inode);
    EXPECT_EQ(read_file("kep-link"), NEW_KEPS);
    EXPECT_EQ(read_file("kepfile~"), OLD_KEPS);
    EXPECT_NE(stat_of("kepfile~").st_ino, inode);
    EXPECT_EQ(stat_of("kepfile").st_nlink, 2u);
}

// In place, a write that fails puts the old bytes back, and the other file
// of the pair is not replaced either.
TEST_F(Save, FailedInPlaceWriteKeepsTheOldBytes) {
    old_pair();
    ASSERT_EQ(link("kepfile", "kep-link"), 0);
    seen_present(sseen, stat_of("stnmfile"));
    seen_present(kseen, stat_of("kepfile"));
    {
        FileSizeLimit limit(10000);
        ASSERT_TRUE(limit.ok());
        EXPECT_EQ(save("stnmfile", "kepfile"), -1);
    }
    EXPECT_EQ(err[1], EFBIG);
    expect_old_pair();
    EXPECT_EQ(read_file("kep-link"), OLD_KEPS);
    // Putting the bytes back was this run's own doing: the next save goes through.
    EXPECT_EQ(save("stnmfile", "kepfile"), 0) << save_reason(err[0]) << " / " << save_reason(err[1]);
    EXPECT_EQ(read_file("kep-link"), NEW_KEPS);
}

TEST_F(Save, RootReplacingAnotherUsersFileKeepsItsOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
    old_pair();
    ASSERT_EQ(chown("kepfile", NOBODY, NOBODY), 0);
    ASSERT_EQ(chmod("kepfile", 0640), 0);
    ASSERT_EQ(chmod("stnmfile", 0444), 0);  // root keeps root's rights
    ino_t inode = stat_of("kepfile").st_ino;
    ASSERT_EQ(save("stnmfile", "kepfile"), 0) << save_reason(err[0]) << " / " << save_reason(err[1]);
    struct stat st = stat_of("kepfile");
    EXPECT_NE(st.st_ino, inode);
    EXPECT_EQ(st.st_uid, NOBODY);
    EXPECT_EQ(st.st_gid, NOBODY);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(stat_of("stnmfile").st_mode & 07777, 0444u);
    EXPECT_EQ(read_file("stnmfile"), NEW_NAMES);
}

// As an unprivileged user: a file that user may not write is refused with
// the reason of opening it for writing, though the directory would let a
// rename replace it.
TEST_F(Save, AFileTheUserMayNotWriteIsNotReplaced) {
    ASSERT_EQ(mkdir("home", 0755), 0);
    ASSERT_EQ(chown("home", NOBODY, NOBODY), 0);
    chmod(dir.path().c_str(), 0755);
    const struct {
        const char* what;
        uid_t owner;
        mode_t mode;
    } cases[] = {{"read-only file of the user", NOBODY, 0444}, {"root's 0600 file in the user's directory", 0, 0600}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        old_pair("home");
        ASSERT_EQ(chown("home/kepfile", c.owner, c.owner), 0);
        ASSERT_EQ(chmod("home/kepfile", c.mode), 0);
        ASSERT_EQ(chown("home/stnmfile", NOBODY, NOBODY), 0);
        int result = as_nobody([&] {
            int r = save("home/stnmfile", "home/kepfile");
            return r == -1 && err[0] == SAVE_HELD && err[1] == EACCES ? 0 : 1;
        });
        if (result < 0) GTEST_SKIP() << "cannot run as an unprivileged user here";
        EXPECT_EQ(result, 0);
        expect_old_pair("home");
        EXPECT_EQ(dir_entries("home"), (std::vector<std::string>{"kepfile", "stnmfile"}));
    }
    // The user's own files are saved, through an unnamed temporary file that
    // only the user's rights link into place.
    ASSERT_EQ(chown("home/kepfile", NOBODY, NOBODY), 0);
    ASSERT_EQ(chmod("home/kepfile", 0644), 0);
    int result = as_nobody([&] { return save("home/stnmfile", "home/kepfile") == 0 ? 0 : 1; });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read_file("home/stnmfile"), NEW_NAMES);
    EXPECT_EQ(read_file("home/kepfile"), NEW_KEPS);
    EXPECT_EQ(stat_of("home/kepfile").st_uid, NOBODY);
    EXPECT_EQ(dir_entries("home"), (std::vector<std::string>{"kepfile", "kepfile~", "stnmfile", "stnmfile~"}));
}

// A writable file in a directory that takes no new file is written in place,
// its old bytes kept meanwhile in the user's state directory (the test's
// home, TMPDIR and XDG_STATE_HOME are not the user's); where no place takes
// them it is not written. A file that does not exist there cannot be made.
TEST_F(Save, ReadOnlyDirectoryIsWrittenInPlace) {
    ASSERT_EQ(mkdir("ro", 0755), 0);
    ASSERT_EQ(mkdir("state", 0700), 0);
    ASSERT_EQ(chown("state", NOBODY, NOBODY), 0);
    old_pair("ro");
    ASSERT_EQ(chown("ro/stnmfile", NOBODY, NOBODY), 0);
    ASSERT_EQ(chown("ro/kepfile", NOBODY, NOBODY), 0);
    ASSERT_EQ(chown("ro", NOBODY, NOBODY), 0);
    ASSERT_EQ(chmod("ro", 0555), 0);
    chmod(dir.path().c_str(), 0755);
    ino_t inode = stat_of("ro/kepfile").st_ino;
    std::string state = dir.file("state");
    int result = as_nobody([&] {
        if (save("ro/stnmfile", "ro/kepfile") != -1 || err[0] != SAVE_NO_ROLLBACK || err[1] != SAVE_HELD) return 3;
        if (read_file("ro/stnmfile") != OLD_NAMES || read_file("ro/kepfile") != OLD_KEPS) return 4;
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        if (save("ro/stnmfile", "ro/kepfile") != 0) return 1;
        if (save_one("ro/new") != -1 || err[0] != EACCES) return 2;
        return 0;
    });
    if (result < 0) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read_file("ro/stnmfile"), NEW_NAMES);
    EXPECT_EQ(read_file("ro/kepfile"), NEW_KEPS);
    EXPECT_EQ(stat_of("ro/kepfile").st_ino, inode);
    EXPECT_EQ(dir_entries("ro"), (std::vector<std::string>{"kepfile", "stnmfile"}));
    EXPECT_EQ(dir_entries("state/orbmend"), std::vector<std::string>{}) << "the rollback record stayed";
    EXPECT_TRUE(file_exists("state/orbmend"));
    chmod("ro", 0755);
}

// A directory that its user may search and write but not read still takes
// the save, locked through a lock file in it.
TEST_F(Save, DirectoryThatMayNotBeReadTakesTheSave) {
    ASSERT_EQ(mkdir("wx", 0755), 0);
    old_pair("wx");
    for (const char* p : {"wx/stnmfile", "wx/kepfile", "wx"}) ASSERT_EQ(chown(p, NOBODY, NOBODY), 0);
    ASSERT_EQ(chmod("wx", 0333), 0);
    chmod(dir.path().c_str(), 0755);
    int result = as_nobody([&] { return save("wx/stnmfile", "wx/kepfile") == 0 ? 0 : 1; });
    chmod("wx", 0755);
    if (result < 0) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(read_file("wx/stnmfile"), NEW_NAMES);
    EXPECT_EQ(read_file("wx/kepfile"), NEW_KEPS);
    EXPECT_EQ(dir_entries("wx"),
              (std::vector<std::string>{".orbmend-lock", "kepfile", "kepfile~", "stnmfile", "stnmfile~"}));
}

// Hidden names of a run that was killed between link and rename are taken
// away by the next save; those of a run still going are left alone.
TEST_F(Save, StaleHiddenNamesAreCleanedByTheNextSave) {
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    std::string stale = ".orbmend-" + std::to_string(gone) + "-0";
    std::string live = ".orbmend-1-0";
    write_file(stale, "left by a killed run");
    write_file(live, "another run, still saving");
    ASSERT_EQ(save("stnmfile", "kepfile"), 0);
    EXPECT_EQ(dir_entries("."), (std::vector<std::string>{live, "kepfile", "stnmfile"}));
}

// A run killed at any moment of its saves leaves whole files, each the old or
// a new version, and at most a hidden name and its commit record; the next
// start makes the pair one generation and takes them away.
TEST_F(Save, KillDuringSavesLeavesWholeFilesAndNoTemporaryFile) {
    old_pair();
    for (int round = 0; round < 5; round++) {
        SCOPED_TRACE(round);
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(progress[0]);
            for (int i = 0;; i++) {
                std::string n(3600, static_cast<char>('a' + i % 26)), k(17800, static_cast<char>('A' + i % 26));
                save_part parts[2] = {{"stnmfile", reinterpret_cast<const uint8_t*>(n.data()), n.size(), nullptr, 0},
                                      {"kepfile", reinterpret_cast<const uint8_t*>(k.data()), k.size(), nullptr, 0}};
                if (save_files(parts, 2) != 0) _exit(1);
                if (write(progress[1], "s", 1) != 1) _exit(1);
            }
        }
        close(progress[1]);
        // Let it save a few times, then kill it wherever it is in the next.
        for (int saved = 0; saved < 3 + round;) {
            char c;
            ASSERT_EQ(read(progress[0], &c, 1), 1) << "the saving child stopped";
            saved++;
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(progress[0]);
        std::string n = read_file("stnmfile"), k = read_file("kepfile");
        EXPECT_TRUE(n == OLD_NAMES || (n.size() == 3600 && n == std::string(3600, n[0])));
        EXPECT_TRUE(k.size() == 17800 && k == std::string(17800, k[0]));
        for (const std::string& e : dir_entries(".")) {
            bool known =
                e == "stnmfile" || e == "kepfile" || e == "stnmfile~" || e == "kepfile~" || e == ".orbmend-commit";
            EXPECT_TRUE(known || e.rfind(".orbmend-" + std::to_string(child) + "-", 0) == 0) << e;
        }
        // The next start finishes or undoes the cut save: one generation, nothing hidden.
        recovery rec;
        recover_saves("stnmfile", "kepfile", rec);
        n = read_file("stnmfile");
        k = read_file("kepfile");
        EXPECT_TRUE(n.size() == 3600 && k.size() == 17800 && n[0] - 'a' == k[0] - 'A') << n[0] << " " << k[0];
        EXPECT_EQ(dir_entries("."), (std::vector<std::string>{"kepfile", "kepfile~", "stnmfile", "stnmfile~"}));
        ASSERT_EQ(save("stnmfile", "kepfile"), 0);
        EXPECT_EQ(dir_entries("."), (std::vector<std::string>{"kepfile", "kepfile~", "stnmfile", "stnmfile~"}));
        sseen = kseen = {};
    }
}

}  // namespace
