// The signals that end an unattended run: during the read they stop it with
// nothing written; during the save they wait for the save to end.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/run_orbmend.h"
#include "commands/bulletin_run.h"
#include "save/steps.h"
#include "support/harness.h"
#include "support/slotdata.h"

namespace {

constexpr int STOP_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};

std::string name_of(int sig) { return sig == SIGTERM ? "SIGTERM" : sig == SIGHUP ? "SIGHUP" : "SIGINT"; }

// The real program started on `args` as cron starts it (standard input from
// /dev/null, the stop signals at their defaults, errors into `err_to`), not
// waited for.
pid_t start_orbmend(const std::vector<std::string>& args, const char* err_to) {
    return spawn_program(orbmend_args(args), "/dev/null", err_to, {std::begin(STOP_SIGNALS), std::end(STOP_SIGNALS)});
}

class BatchSignals : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        ASSERT_FALSE(dir.path().empty());
        fill_distinct(file_sn, file_kep, "FILE");
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
        names = read_file("stnmfile");
        keps = read_file("kepfile");
    }
    TempDir dir;
    sat_name file_sn[NSLOTS];
    kepfile file_kep[NSLOTS];
    std::string names, keps;
};

// A bulletin from a FIFO whose writer has sent half of it and waits: each
// stop signal ends the run there, with its message, status 1 and the pair
// as it was, for --update and --reload alike.
TEST_F(BatchSignals, DuringTheReadNothingIsWritten) {
    const std::string bulletin = read_file(sample_path());
    ASSERT_GT(bulletin.size(), 1000u);
    for (const char* mode : {"--update", "--reload"}) {
        for (int sig : STOP_SIGNALS) {
            SCOPED_TRACE(std::string(mode) + " " + strsignal(sig));
            unlink("b.fifo");
            ASSERT_EQ(mkfifo("b.fifo", 0600), 0);
            const pid_t pid = start_orbmend({mode, "b.fifo", "stnmfile", "kepfile"}, "err.txt");
            ASSERT_GT(pid, 0);
            // The open waits for the program's own, which comes after its handlers are set.
            const int fd = open("b.fifo", O_WRONLY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(write(fd, bulletin.data(), bulletin.size() / 2), static_cast<ssize_t>(bulletin.size() / 2));
            ASSERT_EQ(kill(pid, sig), 0);
            EXPECT_EQ(wait_exit(pid), 1);
            close(fd);
            EXPECT_EQ(read_file("err.txt"), "orbmend: stopped by " + name_of(sig) + ": nothing written\n");
            EXPECT_EQ(read_file("stnmfile"), names);
            EXPECT_EQ(read_file("kepfile"), keps);
            EXPECT_EQ(dir_entries("."), (std::vector<std::string>{"b.fifo", "err.txt", "kepfile", "stnmfile"}));
        }
    }
}

// A signal that the run was started with ignored (nohup) is left ignored:
// the run goes on to its end and saves.
TEST_F(BatchSignals, AnIgnoredSignalStaysIgnored) {
    write_file("b.tle", read_file(sample_path()));
    ASSERT_EQ(mkfifo("b.fifo", 0600), 0);
    struct sigaction ign = {}, old;
    ign.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGHUP, &ign, &old), 0);
    // posix_spawn keeps an ignored signal ignored unless told to reset it: reset the others only.
    const pid_t pid =
        spawn_program(orbmend_args({"--reload", "b.fifo", "stnmfile", "kepfile"}), "/dev/null", "err.txt");
    sigaction(SIGHUP, &old, nullptr);
    ASSERT_GE(pid, 0);
    const int fd = open("b.fifo", O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(kill(pid, SIGHUP), 0);
    const std::string bulletin = read_file("b.tle");
    EXPECT_EQ(write(fd, bulletin.data(), bulletin.size()), static_cast<ssize_t>(bulletin.size()));
    close(fd);
    EXPECT_EQ(wait_exit(pid), 0) << read_file("err.txt");
    EXPECT_NE(read_file("stnmfile"), names);
}

// The save in the same process, a stop signal arriving at each of several
// of its steps: the save ends whole, the message names both files, and the
// status is 1.
class HeldSignal : public BatchSignals {
protected:
    void TearDown() override {
        set_step_hook(nullptr);
        sigset_t all;
        sigemptyset(&all);
        for (int s : STOP_SIGNALS) {
            sigaddset(&all, s);
            signal(s, SIG_DFL);
        }
        sigprocmask(SIG_UNBLOCK, &all, nullptr);
    }
    static inline int at_step = 0;
    static inline int signal_sent = 0;
    static void send_at(int step, int, int) {
        if (step == at_step) raise(signal_sent);
    }
};

TEST_F(HeldSignal, TheSaveEndsBeforeTheRunDoes) {
    write_file("b.tle", read_file(sample_path()));
    const struct {
        int step;
        int sig;
    } cases[] = {{STEP_LOCKED, SIGTERM}, {STEP_COMMIT_SYNCED, SIGHUP}, {STEP_RENAMED, SIGINT}, {STEP_DONE, SIGTERM}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.step);
        reset_program_state();
        write_file("stnmfile", names);
        write_file("kepfile", keps);
        std::strcpy(df.name, "b.tle");
        at_step = c.step;
        signal_sent = c.sig;
        set_step_hook(send_at);
        // As cron starts a run, whatever the test's own start left ignored.
        for (int sig : STOP_SIGNALS) signal(sig, SIG_DFL);
        batchrun run{BATCH_RELOAD, "0-99", nullptr, false};
        int code = -1;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        try {
            runbatch(run);
        } catch (const ExitCalled& e) {
            code = e.code;
        }
        testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        set_step_hook(nullptr);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(err, "orbmend: stopped by " + name_of(c.sig) + ": stnmfile, kepfile written\n");
        sat_name sn[NSLOTS];
        kepfile k[NSLOTS];
        decode_zn_files("stnmfile", "kepfile", sn, k);
        EXPECT_EQ(std::string(sn[0].name).rfind("FLOCK 2P-1", 0), 0u) << sn[0].name;
        for (const std::string& e : dir_entries(".")) EXPECT_NE(e[0], '.') << e;
    }
}

}  // namespace
