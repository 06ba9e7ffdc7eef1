/*
 * Runs print jobs against a shell script that stands in for lp. A job goes from prn_open(), which
 * gives the stream to write to, through the writes, to prn_flush(), which ends the job and returns
 * 0, or -1 with the reason in the caller's buffer. The scripts leave files that the tests read
 * only after the flush, when lp has ended. Several tests also check the process-wide SIGPIPE
 * action, which a job changes while it is open and must put back however it ends.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>

#include "support/fake_lp.h"
#include "support/harness.h"

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void fake_lp(const std::string& body) { ASSERT_TRUE(lp_.install(body)); }

    TempDir dir_;
    // Declared after dir_ because members are built in that order and this one is built from
    // dir_'s path.
    FakeLp lp_{dir_.path()};
    char why_[128] = "";
};

bool sigpipe_ignored() {
    // With a null new action, sigaction() only reports the present one and changes nothing.
    struct sigaction now {};
    sigaction(SIGPIPE, nullptr, &now);
    return now.sa_handler == SIG_IGN;
}

TEST_F(PrinterTest, HandsTheTextToLpAsWrittenDiscardsItsOutputAndHearsItsErrors) {
    // The script looks at /proc/$$ because $$ stays the pid of the main shell even inside $(...),
    // where the subshell's own output is a pipe to the script.
    fake_lp(
        "echo \"$@\" > args\n"
        "out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)\n"
        "echo \"$out\" > fd1; echo \"$err\" > fd2\n"
        "cat > job\n"
        "echo chatter; echo complaint >&2\n");
    FILE* f = prn_open(why_, sizeof why_);
    ASSERT_NE(f, nullptr) << why_;
    std::fputs("\nSat #0  Name: X\nline two\n", f);
    EXPECT_EQ(prn_flush(why_, sizeof why_), 0) << why_;
    EXPECT_EQ(read_file(dir_.file("job")), "\nSat #0  Name: X\nline two\n");
    EXPECT_EQ(read_file(dir_.file("args")), "-s\n");
    EXPECT_EQ(read_file(dir_.file("fd1")), "/dev/null\n");
    // rfind() from position 0 can match only at the start, so this asks whether the link begins
    // with "pipe:".
    EXPECT_EQ(read_file(dir_.file("fd2")).rfind("pipe:", 0), 0u) << read_file(dir_.file("fd2"));
}

// A mask line of /proc/<pid>/status ("SigIgn:", "SigBlk:") as a number.
unsigned long long mask_of(const std::string& status, const std::string& key) {
    size_t at = status.find(key);
    // A missing key gives all bits set, so a test for a clear bit fails instead of passing on an
    // unread status.
    if (at == std::string::npos) return ~0ull;
    return std::strtoull(status.c_str() + at + key.size(), nullptr, 16);
}

// A program started with SIGPIPE ignored still runs lp with the default
// action, and gets its own setting back after the job.
TEST_F(PrinterTest, LpRunsWithTheDefaultBrokenPipeAction) {
    fake_lp("cat /proc/$$/status > status\ncat > /dev/null\n");
    struct sigaction ign {
    }, old{};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ign, &old);
    FILE* f = prn_open(why_, sizeof why_);
    // Not an ASSERT: that would return before the old action is put back and leave SIGPIPE ignored
    // for later tests.
    EXPECT_NE(f, nullptr) << why_;
    int rc = f ? prn_flush(why_, sizeof why_) : -1;
    bool ignored_after = sigpipe_ignored();
    sigaction(SIGPIPE, &old, nullptr);
    ASSERT_EQ(rc, 0) << why_;
    std::string status = read_file(dir_.file("status"));
    // The mask holds signal n in bit n-1; with SIGPIPE as 13 on Linux the bit is 0x1000.
    EXPECT_EQ(mask_of(status, "SigIgn:") & (1ull << (SIGPIPE - 1)), 0u) << status;
    EXPECT_TRUE(ignored_after);
}

TEST_F(PrinterTest, BrokenPipeIsIgnoredOnlyWhileAJobIsOpen) {
    fake_lp("cat > /dev/null\n");
    FILE* f = prn_open(why_, sizeof why_);
    ASSERT_NE(f, nullptr) << why_;
    EXPECT_TRUE(sigpipe_ignored());
    ASSERT_EQ(prn_flush(why_, sizeof why_), 0) << why_;
    // This counts on SIGPIPE not being ignored when the test starts; the test above covers a
    // program that ignored it already.
    EXPECT_FALSE(sigpipe_ignored());
}

// The script that plays lp, and the exact reason that prn_flush() must then give.
struct FailCase {
    const char* name;
    const char* body;
    const char* why;
};

class PrinterFailTest : public PrinterTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(PrinterFailTest, FlushReportsTheReason) {
    fake_lp(GetParam().body);
    FILE* f = prn_open(why_, sizeof why_);
    ASSERT_NE(f, nullptr) << why_;
    std::fputs("Sat #1\n", f);
    EXPECT_EQ(prn_flush(why_, sizeof why_), -1);
    EXPECT_STREQ(why_, GetParam().why);
    EXPECT_FALSE(sigpipe_ignored());
}

// A line on the error output takes precedence over the exit status; without one, the status or
// signal is named. In ReasonTooLong the script prints 149 zeros and a 7, and the kept text ends
// before the 7.
INSTANTIATE_TEST_SUITE_P(
    Lp, PrinterFailTest,
    ::testing::Values(FailCase{"Status", "cat > /dev/null; exit 3\n", "lp ended with status 3"},
                      FailCase{"Signal", "kill -9 $$\n", "lp ended by signal 9"},
                      // cups-client on a machine without a printer.
                      FailCase{"Reason",
                               "cat > /dev/null\n"
                               "echo 'lp: Error - No default destination' >&2\n"
                               "echo 'second line' >&2; exit 1\n",
                               "lp: Error - No default destination"},
                      FailCase{"ReasonBeforeReading", "printf '\\n\\nlp: no queue\\n' >&2; exit 1\n", "lp: no queue"},
                      FailCase{"ReasonControlBytes", "cat > /dev/null; printf 'lp: \\033[2Jbad\\n' >&2; exit 1\n",
                               "lp: ?[2Jbad"},
                      FailCase{"ReasonTooLong", "cat > /dev/null; printf '%0150d\\n' 7 >&2; exit 1\n",
                               "0000000000000000000000000000000000000000000000000000000000000000000"
                               "000000000000000000000000000000000"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrinterTest, LpOfFewWordsOnSuccessIsNoFailure) {
    fake_lp("cat > job; echo 'request id is queue-1 (0 file(s))' >&2\n");
    FILE* f = prn_open(why_, sizeof why_);
    ASSERT_NE(f, nullptr) << why_;
    std::fputs("Sat #1\n", f);
    // The words on the error output become a reason only when the job fails.
    EXPECT_EQ(prn_flush(why_, sizeof why_), 0) << why_;
    EXPECT_EQ(read_file(dir_.file("job")), "Sat #1\n");
}

// An lp that fills its error pipe before it reads must not stall the writer:
// both pipes are far beyond what a pipe holds.
TEST_F(PrinterTest, ChattyLpBeforeReadingDoesNotStallTheListing) {
    fake_lp("yes 'lp: busy' | head -c 400000 >&2; cat > job; exit 1\n");
    FILE* f = prn_open(why_, sizeof why_);
    ASSERT_NE(f, nullptr) << why_;
    std::string block(4096, 'x');
    // 100 blocks of 4096 bytes make the 409600 bytes expected in the job file. The script reads
    // none of them until its 400000 bytes of complaint are taken, so the two sides would wait for
    // each other if the error pipe were not drained during the writing.
    for (int i = 0; i < 100; i++) std::fputs(block.c_str(), f);
    EXPECT_EQ(prn_flush(why_, sizeof why_), -1);
    EXPECT_STREQ(why_, "lp: busy");
    EXPECT_EQ(read_file(dir_.file("job")).size(), 409600u);
}

TEST_F(PrinterTest, LpThatStopsReadingDoesNotEndTheProgram) {
    fake_lp("exit 0\n");
    FILE* f = prn_open(why_, sizeof why_);
    ASSERT_NE(f, nullptr) << why_;
    // Far more than a pipe holds, so writes meet the closed pipe.
    std::string block(4096, 'x');
    // One MiB in all. The script ends with status 0, so only the failed writes can tell that the
    // listing was cut short.
    for (int i = 0; i < 256; i++) std::fputs(block.c_str(), f);
    EXPECT_EQ(prn_flush(why_, sizeof why_), -1);
    EXPECT_STREQ(why_, "lp did not take the whole listing");
    EXPECT_FALSE(sigpipe_ignored());
}

TEST_F(PrinterTest, MissingLpIsReportedAtOnce) {
    lp_.remove_from_path();
    EXPECT_EQ(prn_open(why_, sizeof why_), nullptr);
    EXPECT_STREQ(why_, "lp: No such file or directory");
    EXPECT_FALSE(sigpipe_ignored());
    // With no job open, a flush has nothing to end and counts as success.
    EXPECT_EQ(prn_flush(why_, sizeof why_), 0);
}

TEST_F(PrinterTest, EachFlushEndsOneJob) {
    fake_lp("cat >> jobs; echo --- >> jobs\n");
    for (const char* text : {"first\n", "second\n"}) {
        FILE* f = prn_open(why_, sizeof why_);
        ASSERT_NE(f, nullptr) << why_;
        std::fputs(text, f);
        ASSERT_EQ(prn_flush(why_, sizeof why_), 0) << why_;
    }
    // Each run of the script appends one "---", so the text shows two separate jobs, each with its
    // own listing.
    EXPECT_EQ(read_file(dir_.file("jobs")), "first\n---\nsecond\n---\n");
}

}  // namespace
