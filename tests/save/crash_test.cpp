// Saves cut short at each of their steps, by a kill of the saving process,
// and what the next start makes of them: the pair whole and of one
// generation, NAME~ of one generation, no hidden file, no record left, and a
// word for each save it finished or undid.
#include <gtest/gtest.h>

#include <dirent.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "save/recover.h"
#include "save/save.h"
#include "save/steps.h"
#include "store/ifile.h"
#include "store/records.h"
#include "store/tables.h"
#include "store/workset.h"
#include "store/znfiles.h"
#include "store/znwrite.h"
#include "support/fsfail.h"
#include "support/harness.h"

namespace {

// Three generations of the pair: NAME~ from an earlier run, the files as
// this run found them, and what it saves.
std::string names_of(char gen) { return std::string(SN_FILESIZE, gen); }
std::string keps_of(char gen) { return std::string(KEP_FILESIZE, static_cast<char>(gen - 'a' + 'A')); }
constexpr char OLDER = 'x', OLD = 'y', NEW = 'z';

struct event {
    int step, index;
};

// The hook of the saving child: it tells every step on a pipe, or kills
// its own process right after the step numbered kill_at.
int events_fd = -1;
int kill_at = -1;
int events_seen = 0;
void child_hook(int step, int index, int) {
    if (events_fd >= 0) {
        event e{step, index};
        if (write(events_fd, &e, sizeof e) != sizeof e) _exit(97);
    }
    if (events_seen++ == kill_at) kill(getpid(), SIGKILL);
}

// Runs `body` in a child, as user NOBODY when asked, and gives its exit
// status, or 128 + the signal that ended it.
int in_child(bool as_user, const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (as_user && (setgroups(0, nullptr) != 0 || setresgid(NOBODY, NOBODY, NOBODY) != 0 ||
                        setresuid(NOBODY, NOBODY, NOBODY) != 0)) {
            _exit(AS_USER_IMPOSSIBLE);
        }
        _exit(body());
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// One way the pair can lie on disk.
struct layout {
    const char* what;
    const char* names;  // the pair's names, as the run has them
    const char* keps;
    std::vector<std::string> links;  // second hard links: "file=link"
    bool read_only_dir;              // "ro", written in place by user NOBODY
};

const layout layouts[] = {
    {"renamed", "stnmfile", "kepfile", {}, false},
    {"hard-linked", "stnmfile", "kepfile", {"stnmfile=stnm-link", "kepfile=kep-link"}, false},
    {"one file hard-linked", "stnmfile", "kepfile", {"kepfile=kep-link"}, false},
    {"two directories", "stnmfile", "sub/kepfile", {}, false},
    {"directory that takes no file", "ro/stnmfile", "ro/kepfile", {}, true},
};

// The state directory of user NOBODY, where a rollback record goes when the
// pair's directory takes no file.
std::string state_dir;

std::string dir_of(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? "." : name.substr(0, slash);
}

class Crash : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        state_dir = dir.file("state");
    }
    void TearDown() override { chmod("ro", 0755); }

    // The files as this run found them, with NAME~ of an earlier run.
    void lay_out(const layout& l) {
        chmod("ro", 0755);
        for (const std::string& e : dir_entries(".")) {
            if (unlink(e.c_str()) != 0) TempDir::remove_tree(dir.file(e));
        }
        for (const char* d : {"sub", "ro", "state"}) ASSERT_EQ(mkdir(d, 0755), 0);
        for (const char* name : {l.names, l.keps}) {
            bool is_names = name == l.names;
            write_file(name, is_names ? names_of(OLD) : keps_of(OLD));
            write_file(std::string(name) + "~", is_names ? names_of(OLDER) : keps_of(OLDER));
        }
        for (const std::string& link : l.links) {
            size_t eq = link.find('=');
            unlink(link.substr(eq + 1).c_str());
            ASSERT_EQ(::link(link.substr(0, eq).c_str(), link.substr(eq + 1).c_str()), 0);
        }
        if (l.read_only_dir) {
            for (const char* p : {"ro/stnmfile", "ro/kepfile", "ro/stnmfile~", "ro/kepfile~", "ro", "state"}) {
                ASSERT_EQ(chown(p, NOBODY, NOBODY), 0);
            }
            ASSERT_EQ(chmod("ro", 0555), 0);
            chmod(dir.path().c_str(), 0755);
        }
        before_names = dir_entries(dir_of(l.names));
        before_keps = dir_entries(dir_of(l.keps));
    }

    // Saves the new pair in a child, as a run that read the files would.
    static int save_in_child(const layout& l) {
        return in_child(l.read_only_dir, [&] {
            if (l.read_only_dir) setenv("XDG_STATE_HOME", state_dir.c_str(), 1);
            file_seen s{}, k{};
            struct stat st;
            if (stat(l.names, &st) == 0) seen_present(s, st);
            if (stat(l.keps, &st) == 0) seen_present(k, st);
            std::string n = names_of(NEW), kk = keps_of(NEW);
            save_part parts[2] = {{l.names, reinterpret_cast<const uint8_t*>(n.data()), n.size(), &s, 0},
                                  {l.keps, reinterpret_cast<const uint8_t*>(kk.data()), kk.size(), &k, 0}};
            set_step_hook(child_hook);
            return save_files(parts, 2) == 0 ? 0 : 1;
        });
    }

    // Every step of an uncut save of the layout.
    std::vector<event> steps_of(const layout& l) {
        int fds[2];
        if (pipe(fds) != 0) return {};
        events_fd = fds[1];
        kill_at = -1;
        int status = save_in_child(l);
        events_fd = -1;
        close(fds[1]);
        std::vector<event> all;
        event e;
        while (read(fds[0], &e, sizeof e) == sizeof e) all.push_back(e);
        close(fds[0]);
        EXPECT_EQ(status, 0) << "the uncut save failed";
        return all;
    }

    // What the next start does, as the layout's user: the lines it would tell.
    static std::string recover(const layout& l) {
        int fds[2];
        if (pipe(fds) != 0) return "no pipe";
        int status = in_child(l.read_only_dir, [&] {
            close(fds[0]);
            if (l.read_only_dir) setenv("XDG_STATE_HOME", state_dir.c_str(), 1);
            recovery rec;
            recover_saves(l.names, l.keps, rec);
            std::string told;
            for (auto& f : rec.finished) told += "finished " + f + "\n";
            for (auto& u : rec.undone) told += "undone " + u + "\n";
            return write(fds[1], told.data(), told.size()) == static_cast<ssize_t>(told.size()) ? 0 : 1;
        });
        close(fds[1]);
        std::string told;
        char buf[256];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) told.append(buf, static_cast<size_t>(n));
        close(fds[0]);
        return status == 0 ? told : "the recovery failed";
    }

    // The pair as a fresh load reads it: whole, of one generation.
    char loaded_generation(const layout& l) {
        reset_program_state();
        std::strcpy(sf.name, l.names);
        std::strcpy(kf.name, l.keps);
        const ifile* which = nullptr;
        int err = 0;
        if (load_working_set(0, &which, &err) != 0) return '?';
        uint8_t n[SN_FILESIZE], k[KEP_FILESIZE];
        znsf_bytes(znsn, n);
        znkf_bytes(znkep, k);
        std::string names(reinterpret_cast<char*>(n), sizeof n), keps(reinterpret_cast<char*>(k), sizeof k);
        for (char gen : {OLD, NEW}) {
            if (names == names_of(gen) && keps == keps_of(gen)) return gen;
        }
        return '!';
    }

    // What the start should have found after a kill right after step `cut`.
    static std::string expected_word(const layout& l, const std::vector<event>& all, size_t cut, char* gen) {
        auto happened = [&](int step, size_t upto) {
            for (size_t i = 0; i <= upto && i < all.size(); i++) {
                if (all[i].step == step) return true;
            }
            return false;
        };
        bool has_commit = happened(STEP_COMMIT_SYNCED, all.size());
        std::string files = std::string(l.names) + ", " + l.keps;
        if (has_commit ? happened(STEP_DONE, cut) : happened(STEP_ROLLBACK_REMOVED, cut)) {
            *gen = NEW;
            return "";
        }
        if (has_commit && happened(STEP_COMMIT_SYNCED, cut)) {
            *gen = NEW;
            return "finished " + files + "\n";
        }
        *gen = OLD;
        return happened(STEP_ROLLBACK_SYNCED, cut) ? "undone " + files + "\n" : "";
    }

    void expect_settled(const layout& l, char gen) {
        EXPECT_EQ(loaded_generation(l), gen);
        for (const std::string& link : l.links) {
            size_t eq = link.find('=');
            EXPECT_EQ(read_file(link.substr(eq + 1)), read_file(link.substr(0, eq))) << "a link no longer one file";
        }
        // NAME~ of one generation: an earlier run's, or the files as found.
        std::string n = read_file(std::string(l.names) + "~"), k = read_file(std::string(l.keps) + "~");
        EXPECT_TRUE((n == names_of(OLDER) && k == keps_of(OLDER)) || (n == names_of(OLD) && k == keps_of(OLD)))
            << "NAME~ of two generations";
        EXPECT_EQ(dir_entries(dir_of(l.names)), before_names) << "a hidden file or a record stayed";
        EXPECT_EQ(dir_entries(dir_of(l.keps)), before_keps) << "a hidden file or a record stayed";
        EXPECT_EQ(dir_entries("state/orbmend"), std::vector<std::string>{}) << "a rollback record stayed";
    }

    TempDir dir;
    std::vector<std::string> before_names, before_keps;
};

// The seam: each step of the save in turn is the last one a killed save
// made; then a fresh start settles the files and loads them.
TEST_F(Crash, AKillAfterAnyStepLeavesOnePairForTheNextStart) {
    for (const layout& l : layouts) {
        SCOPED_TRACE(l.what);
        ASSERT_NO_FATAL_FAILURE(lay_out(l));
        std::vector<event> all = steps_of(l);
        if (l.read_only_dir && all.empty()) GTEST_SKIP() << "cannot run as an unprivileged user here";
        ASSERT_GE(all.size(), 6u);
        for (size_t cut = 0; cut < all.size(); cut++) {
            SCOPED_TRACE("killed after step " + std::to_string(all[cut].step) + "/" + std::to_string(all[cut].index));
            ASSERT_NO_FATAL_FAILURE(lay_out(l));
            kill_at = static_cast<int>(cut);
            EXPECT_EQ(save_in_child(l), 128 + SIGKILL);
            char gen;
            std::string word = expected_word(l, all, cut, &gen);
            EXPECT_EQ(recover(l), word);
            expect_settled(l, gen);
        }
    }
}

// A commit record cut short (the kill came while it was written, before it
// was synced) is no commit: the save is undone. One whose prepared files are
// gone leaves the old pair. One that another user made could name any file,
// so root leaves it alone and acts on nothing in it.
TEST_F(Crash, ACommitRecordThatCannotBeFinishedLeavesTheOldPair) {
    auto prepared_gone = [] {
        for (const std::string& e : dir_entries(".")) {
            if (e.rfind(".orbmend-", 0) == 0 && e != ".orbmend-commit" && e != ".orbmend-rollback") unlink(e.c_str());
        }
    };
    const struct {
        const char* what;
        const layout& l;
        void (*spoil)();
        const char* told;
        bool record_stays;
    } cases[] = {
        {"cut short", layouts[0], [] { ASSERT_EQ(truncate(".orbmend-commit", 40), 0); }, "", false},
        {"its prepared files gone", layouts[0], prepared_gone, "undone stnmfile, kepfile\n", false},
        {"its prepared files gone, the Kep file written in place", layouts[2], prepared_gone,
         "undone stnmfile, kepfile\n", false},
        {"another user's", layouts[0], [] { ASSERT_EQ(chown(".orbmend-commit", NOBODY, NOBODY), 0); }, "", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const layout& l = c.l;
        ASSERT_NO_FATAL_FAILURE(lay_out(l));
        std::vector<event> all = steps_of(l);
        size_t committed = 0;
        while (committed < all.size() && all[committed].step != STEP_COMMIT_SYNCED) committed++;
        ASSERT_LT(committed, all.size());
        ASSERT_NO_FATAL_FAILURE(lay_out(l));
        kill_at = static_cast<int>(committed);
        ASSERT_EQ(save_in_child(l), 128 + SIGKILL);
        ASSERT_NO_FATAL_FAILURE(c.spoil());
        EXPECT_EQ(recover(l), c.told);
        EXPECT_EQ(loaded_generation(l), OLD);
        EXPECT_EQ(read_file("stnmfile~"), names_of(OLDER));
        EXPECT_EQ(file_exists(".orbmend-commit"), c.record_stays);
        if (!c.record_stays) {
            EXPECT_EQ(dir_entries("."), before_names);
        }
    }
}

// The steps that matter are among them: a kill between the two renames, in
// the middle of a write in place, and between the records.
TEST_F(Crash, TheStepsCoverRenamesWritesInPlaceAndRecords) {
    auto count = [](const std::vector<event>& all, int step) {
        return std::count_if(all.begin(), all.end(), [&](const event& e) { return e.step == step; });
    };
    ASSERT_NO_FATAL_FAILURE(lay_out(layouts[0]));
    std::vector<event> renamed = steps_of(layouts[0]);
    EXPECT_EQ(count(renamed, STEP_RENAMED), 4) << "two NAME~ and two files";
    EXPECT_EQ(count(renamed, STEP_COMMIT_SYNCED), 1);
    EXPECT_EQ(count(renamed, STEP_ROLLBACK_SYNCED), 0);
    ASSERT_NO_FATAL_FAILURE(lay_out(layouts[1]));
    std::vector<event> linked = steps_of(layouts[1]);
    EXPECT_EQ(count(linked, STEP_ROLLBACK_SYNCED), 1);
    EXPECT_GE(count(linked, STEP_IN_PLACE_BLOCK), 5) << "the Kep file is written in blocks";
    EXPECT_EQ(count(linked, STEP_RENAMED), 2) << "the two NAME~ copies";
}

// A hook in the saving child that tells the parent of each step and waits
// there to be killed.
int progress_fd = -1;
int stop_at = -1;
int steps_done = 0;
void waiting_hook(int, int, int) {
    if (steps_done++ != stop_at) return;
    char c = 's';
    if (write(progress_fd, &c, 1) != 1) _exit(96);
    for (;;) pause();
}

// The exit routine's save of the working set, in a real child process that
// the test kills from outside at each step; the next start settles it.
TEST_F(Crash, ARealKillAtEachStepOfTheExitSave) {
    for (const layout& l : {layouts[0], layouts[2]}) {
        SCOPED_TRACE(l.what);
        ASSERT_NO_FATAL_FAILURE(lay_out(l));
        std::vector<event> all = steps_of(l);
        for (size_t cut = 0; cut < all.size(); cut++) {
            SCOPED_TRACE("killed after step " + std::to_string(all[cut].step) + "/" + std::to_string(all[cut].index));
            ASSERT_NO_FATAL_FAILURE(lay_out(l));
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(fds[0]);
                const ifile* which = nullptr;
                int err = 0;
                if (load_working_set(0, &which, &err) != 0) _exit(1);
                std::string n = names_of(NEW), k = keps_of(NEW);
                for (int i = 0; i < NSLOTS; i++) {
                    decode_sat_name(reinterpret_cast<const uint8_t*>(n.data()) + i * SN_RECSIZE, znsn[i]);
                    decode_kepfile(reinterpret_cast<const uint8_t*>(k.data()) + i * KEP_RECSIZE, znkep[i]);
                }
                mark_pair_changed();
                progress_fd = fds[1];
                stop_at = static_cast<int>(cut);
                set_step_hook(waiting_hook);
                znreport r = zn_due(false);
                zn_writeback(r, false);
                _exit(2);
            }
            close(fds[1]);
            char c;
            ASSERT_EQ(read(fds[0], &c, 1), 1) << "the child did not reach the step";
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            close(fds[0]);
            ASSERT_TRUE(WIFSIGNALED(status));
            char gen;
            std::string word = expected_word(l, all, cut, &gen);
            EXPECT_EQ(recover(l), word);
            expect_settled(l, gen);
        }
    }
}

}  // namespace
