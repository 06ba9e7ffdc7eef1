// The real program with each of its seeks made to fail in turn (strace
// injects EIO), alone or with every seek after it: every run either ends as
// a clean run does, with the same files, or stops with the read error and
// the pair as it was; never a bulletin read from the wrong place.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/run_orbmend.h"
#include "commands/bulletin_run.h"
#include "support/harness.h"
#include "support/slotdata.h"

namespace {

struct Traced {
    int status = -1;
    std::string err, trace;
};

// orbmend `args` under strace, its lseek calls written to a file and the
// one numbered `fail` (from 1; 0 for none) failing with EIO, and with
// `on` every one after it too. Leak checks are off: they cannot run under a
// tracer.
Traced traced(const std::vector<std::string>& args, int fail, bool on = false) {
    std::vector<std::string> all{"strace", "-f", "-o", ".trace", "-e", "trace=lseek"};
    if (fail > 0) {
        all.insert(all.end(), {"-e", "inject=lseek:error=EIO:when=" + std::to_string(fail) + (on ? "+" : "")});
    }
    all.push_back(ORBMEND_BIN);
    all.insert(all.end(), args.begin(), args.end());
    std::vector<std::string> env{"ASAN_OPTIONS=detect_leaks=0"};
    for (char** e = environ; *e; e++) {
        if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    Traced t;
    const pid_t pid = spawn_program(all, "/dev/null", ".err", {}, -1, envp.data());
    if (pid < 0) return t;
    t.status = wait_exit(pid);
    t.err = read_file(".err");
    t.trace = read_file(".trace");
    unlink(".err");
    unlink(".trace");
    return t;
}

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

class SeekFault : public BulletinTest {
protected:
    void SetUp() override {
        BulletinTest::SetUp();
        Traced probe = traced({"--version"}, 0);
        if (probe.status != 0) GTEST_SKIP() << "strace cannot trace the program here: " << probe.err;
        write_file("b.tle", tle_text(sample, 0, 150));
        fill_distinct(file_sn, file_kep, "FILE");
    }
    void write_pair() {
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
        unlink("stnmfile~");
        unlink("kepfile~");
    }
    sat_name file_sn[NSLOTS];
    kepfile file_kep[NSLOTS];
};

TEST_F(SeekFault, EverySeekThatFailsIsARightReadOrAReadError) {
    for (const char* mode : {"--update", "--reload"}) {
        SCOPED_TRACE(mode);
        const std::vector<std::string> args{mode, "b.tle", "stnmfile", "kepfile"};
        write_pair();
        const std::string names = read_file("stnmfile"), keps = read_file("kepfile");
        const Traced clean = traced(args, 0);
        ASSERT_EQ(clean.status, 0) << clean.err;
        const std::string good_names = read_file("stnmfile"), good_keps = read_file("kepfile");
        ASSERT_NE(good_names, names);
        const int seeks = count_of(clean.trace, "lseek(");
        ASSERT_GT(seeks, 0);
        for (int n = 1; n <= 2 * seeks; n++) {
            const bool on = n > seeks;
            const int from = on ? n - seeks : n;
            SCOPED_TRACE("seek " + std::to_string(from) + (on ? " on" : ""));
            write_pair();
            const Traced t = traced(args, from, on);
            if (on) {
                ASSERT_GE(count_of(t.trace, "(INJECTED)"), 1);
            } else {
                ASSERT_EQ(count_of(t.trace, "(INJECTED)"), 1);
            }
            if (t.status == 0) {
                EXPECT_TRUE(read_file("stnmfile") == good_names);
                EXPECT_TRUE(read_file("kepfile") == good_keps);
            } else {
                EXPECT_EQ(t.status, 1);
                EXPECT_EQ(t.err, "orbmend: cannot read bulletin b.tle: Input/output error\n");
                EXPECT_TRUE(read_file("stnmfile") == names);
                EXPECT_TRUE(read_file("kepfile") == keps);
            }
        }
    }
}

}  // namespace
