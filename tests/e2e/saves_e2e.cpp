// Saves and endings of the real binary in tmux: two copies of the program on
// the same files, and the signals that end it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "e2e/scenario.h"
#include "e2e/tmux.h"
#include "store/records.h"
#include "store/slots.h"
#include "support/harness.h"
#include "support/slotdata.h"

namespace {

sat_name file_sn[NSLOTS];
kepfile file_kep[NSLOTS];

// CLEAR of `range`, through its closing pause, back at the main menu.
void clear_range(e2e::Tmux& t, const std::string& range) {
    ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, "6", "Range to Clear.", range));
    ASSERT_TRUE(t.wait_for("Done...   Any key to continue")) << t.dump();
    ASSERT_NO_FATAL_FAILURE(e2e::end_pause(t));
}

// The pair as the files held it at the start, with slots lo..hi cleared.
std::string names_with_cleared(int lo, int hi) {
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    std::memcpy(sn, file_sn, sizeof sn);
    std::memcpy(k, file_kep, sizeof k);
    clrzn(sn, k, lo, hi);
    return names_bytes(sn);
}
std::string keps_with_cleared(int lo, int hi) {
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    std::memcpy(sn, file_sn, sizeof sn);
    std::memcpy(k, file_kep, sizeof k);
    clrzn(sn, k, lo, hi);
    return keps_bytes(k);
}

class SavesE2E : public ::testing::Test {
protected:
    void SetUp() override {
        fill_distinct(file_sn, file_kep, "FILE");
        write_names(dir.file("stnmfile").c_str(), file_sn);
        write_keps(dir.file("kepfile").c_str(), file_kep);
    }
    TempDir dir;
};

// Both copies read the same files and change them; the first to quit saves,
// the second finds the files changed on disk, keeps its hands off them and
// leaves its working set in a rescue pair. Each pair of files is whole and
// holds one copy's slots only.
TEST_F(SavesE2E, TwoCopiesOnTheSameFilesNeverMix) {
    e2e::Tmux first(dir.path());
    e2e::Tmux second(dir.path());
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(second.started());
    ASSERT_NO_FATAL_FAILURE(clear_range(first, "0-4"));
    ASSERT_NO_FATAL_FAILURE(clear_range(second, "5-9"));

    ASSERT_NO_FATAL_FAILURE(e2e::quit(first));
    second.type("0");
    ASSERT_TRUE(second.wait_exit()) << second.dump();
    EXPECT_EQ(second.exit_status(), 2);
    ASSERT_TRUE(second.wait_for("orbmend: cannot write stnmfile: changed on disk since it was read")) << second.dump();
    EXPECT_TRUE(second.wait_for("orbmend: cannot write kepfile: changed on disk since it was read")) << second.dump();
    EXPECT_TRUE(second.wait_for("orbmend: the working set is kept in ./stnmfile.rescue-1 and ./kepfile.rescue-1"))
        << second.dump();

    EXPECT_TRUE(read_file(dir.file("stnmfile")) == names_with_cleared(0, 4)) << "the name file is not the first's";
    EXPECT_TRUE(read_file(dir.file("kepfile")) == keps_with_cleared(0, 4)) << "the Kep file is not the first's";
    EXPECT_TRUE(read_file(dir.file("stnmfile.rescue-1")) == names_with_cleared(5, 9)) << "rescue names";
    EXPECT_TRUE(read_file(dir.file("kepfile.rescue-1")) == keps_with_cleared(5, 9)) << "rescue elements";
    // The first save of the run kept the files it replaced.
    EXPECT_TRUE(read_file(dir.file("stnmfile~")) == names_bytes(file_sn));
    EXPECT_TRUE(read_file(dir.file("kepfile~")) == keps_bytes(file_kep));
}

// The terminal modes of the pane as the program left them.
bool pane_is_raw(e2e::Tmux& t) {
    std::string tty = t.format("#{pane_tty}");
    int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct termios tio;
    bool got = tcgetattr(fd, &tio) == 0;
    close(fd);
    return got && !(tio.c_lflag & ICANON) && !(tio.c_lflag & ECHO);
}

// Every signal that asks a program to end ends it, like SIGTERM, through the
// exit routine, which saves; SIGXFSZ restores the terminal first and then
// ends it as its default does, without saving.
TEST_F(SavesE2E, EndingSignalsRestoreTheTerminal) {
    const struct {
        int sig;
        const char* name;
        bool saves;
    } cases[] = {
        {SIGUSR1, "SIGUSR1", true},     {SIGUSR2, "SIGUSR2", true}, {SIGALRM, "SIGALRM", true},
        {SIGVTALRM, "SIGVTALRM", true}, {SIGPROF, "SIGPROF", true}, {SIGXCPU, "SIGXCPU", true},
        {SIGXFSZ, "SIGXFSZ", false},    {SIGQUIT, "SIGQUIT", true}, {SIGINT, "SIGINT", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_names(dir.file("stnmfile").c_str(), file_sn);
        write_keps(dir.file("kepfile").c_str(), file_kep);
        // No core file from the signals that dump one.
        e2e::Tmux t(dir.path(), {"-c", "ulimit -c 0; exec \"$0\"", ORBMEND_BIN}, "/bin/sh");
        ASSERT_TRUE(t.started());
        ASSERT_NO_FATAL_FAILURE(clear_range(t, "0-4"));
        ASSERT_TRUE(pane_is_raw(t)) << "the program's terminal is not raw";
        pid_t pid = t.program_pid();
        ASSERT_GT(pid, 0);
        kill(pid, c.sig);
        ASSERT_TRUE(t.wait_exit()) << t.dump();
        EXPECT_EQ(t.exit_status(), c.saves ? 0 : 128 + c.sig);
        EXPECT_FALSE(pane_is_raw(t)) << "the terminal was left raw";
        EXPECT_TRUE(t.cursor_visible());
        EXPECT_EQ(t.format("#{alternate_on}"), "0");
        EXPECT_EQ(read_file(dir.file("stnmfile")) == names_with_cleared(0, 4), c.saves);
    }
}

}  // namespace

namespace {

// SIGPIPE ends nothing on the screen: the program goes on, and saves when
// it is left.
TEST_F(SavesE2E, SigpipeIsIgnored) {
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    ASSERT_NO_FATAL_FAILURE(clear_range(t, "0-4"));
    pid_t pid = t.program_pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGPIPE), 0);
    t.type("6");
    ASSERT_TRUE(t.wait_for("Range to Clear.")) << t.dump();
    EXPECT_EQ(t.exit_status(), -1);
    EXPECT_TRUE(pane_is_raw(t));
    t.key("Escape");
    ASSERT_TRUE(t.wait_for_row(22, e2e::MAIN_PROMPT)) << t.dump();
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
    EXPECT_EQ(read_file(dir.file("stnmfile")), names_with_cleared(0, 4));
}

}  // namespace
