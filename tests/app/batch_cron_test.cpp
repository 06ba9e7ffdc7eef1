// What a daily cron job meets: a select file whose objects keep their
// slots whatever a day's bulletin lacks, sets that are never older through
// it, the slots gone stale, objects the bulletin names anew, and two runs
// that save one pair at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "app/run_orbmend.h"
#include "commands/bulletin_run.h"
#include "readers/daynum.h"
#include "support/harness.h"
#include "support/slotdata.h"
#include "support/tle_sets.h"

namespace {

bool has_line(const std::string& text, const std::string& line) {
    for (const std::string& l : text_lines(text)) {
        if (l == line) return true;
    }
    return false;
}

// The set with its epoch `days` days before now (a day of the year and its
// fraction, in the year of that moment), so that the program's clock, the
// system's, gives it that age.
TleSet aged(const TleSet& s, double days) {
    const time_t when = std::time(nullptr) - static_cast<time_t>(days * 86400.0);
    struct tm t;
    gmtime_r(&when, &t);
    const double frac = (t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec) / 86400.0;
    char epoch[32];
    std::snprintf(epoch, sizeof epoch, "%02d%03d.%08d", t.tm_year % 100, t.tm_yday + 1, static_cast<int>(frac * 1e8));
    TleSet a = s;
    a.line[1].replace(18, 14, epoch);
    a.line[1] = tle_checked(a.line[1]);
    return tle_parse({a.line[0], a.line[1], a.line[2]})[0];
}

// The set under another name line.
TleSet named(const TleSet& s, const std::string& name) { return tle_parse({name, s.line[1], s.line[2]})[0]; }

std::string text_of(const std::vector<TleSet>& sets) { return tle_text(sets, 0, sets.size()); }

class BatchCron : public BulletinTest {
protected:
    void read_files() { decode_zn_files("stnmfile", "kepfile", sn, k); }
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
};

// Day one fills slots 20-23 in the file's order; on day two the second
// object is missing: its slot keeps day one's set and says so, and the
// objects after it stay where they were, with their new sets.
TEST_F(BatchCron, SelectKeepsEverySlotWhenAnObjectIsMissing) {
    files_of_sets(sample, "stnmfile", "kepfile");
    write_file("want.txt", "# cron's objects\nNOAA 19\n07530\n\nnoaa 16 [-]\nNOAA 16 [-]\n41617\n");
    const std::vector<TleSet> day1 = {sample[0], sample[8], sample[25], sample[89]};
    write_file("day1.tle", text_of(day1));
    Ran one = run_orbmend({"--reload=20-24", "--select=want.txt", "day1.tle", "--stale=99999"});
    ASSERT_EQ(one.status, 0) << one.err;
    read_files();
    EXPECT_TRUE(slot_holds(sn[20], k[20], sample[25]));
    EXPECT_TRUE(slot_holds(sn[21], k[21], sample[89]));
    EXPECT_TRUE(slot_holds(sn[22], k[22], sample[8]));
    EXPECT_TRUE(slot_holds(sn[23], k[23], sample[0]));
    EXPECT_TRUE(name_is_placeholder(sn[24], 4));

    // OSCAR 7 is absent on day two.
    const std::vector<TleSet> day2 = {tle_later(sample[0], 1), tle_later(sample[8], 1), tle_later(sample[25], 1)};
    write_file("day2.tle", text_of(day2));
    Ran two = run_orbmend({"--reload=20-24", "--select=want.txt", "day2.tle", "--stale=99999"});
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_TRUE(has_line(body_of(two.out), "07530  not in the bulletin: slot 21 kept")) << two.out;
    EXPECT_TRUE(has_line(body_of(two.out), "NOAA 16 [-]  listed before: copied once")) << two.out;
    EXPECT_EQ(text_lines(two.out).back(), "3 sets read into slots 20, 22-23; slot 24 now holds a placeholder");
    read_files();
    EXPECT_TRUE(slot_holds(sn[20], k[20], day2[2]));
    EXPECT_TRUE(slot_holds(sn[21], k[21], sample[89]));
    EXPECT_TRUE(slot_holds(sn[22], k[22], day2[1]));
    EXPECT_TRUE(slot_holds(sn[23], k[23], day2[0]));
    EXPECT_TRUE(name_is_placeholder(sn[24], 4));
}

// A slot that holds the object with a newer set keeps it and says so; one
// that holds another object, however new, takes the listed one.
TEST_F(BatchCron, SelectNeverWritesAnOlderSet) {
    std::vector<TleSet> held(sample.begin(), sample.begin() + NSLOTS);
    held[0] = tle_later(sample[25], 2);  // NOAA 19, newer than the bulletin's
    held[1] = tle_later(sample[5], 3);   // another object than the file's second line
    files_of_sets(held, "stnmfile", "kepfile");
    write_file("bulletin.txt", read_file(sample_path()));
    const std::string names_before = read_file("stnmfile"), keps_before = read_file("kepfile");
    write_file("want.txt", "33591\nOSCAR 7 (AO-7)\n");
    Ran r = run_orbmend({"--reload=0-1", "--select=want.txt", "--stale=99999"});
    ASSERT_EQ(r.status, 0) << r.err;
    char refused[DATELEN + 1];
    strdate(refused, sample[25].etime);
    refused[9] = '\0';
    EXPECT_TRUE(has_line(body_of(r.out), std::string("33591  older kept: slot 0 (") + refused + " refused)")) << r.out;
    EXPECT_EQ(text_lines(r.out).back(), "150 sets read; 1 into slot 1");
    read_files();
    EXPECT_TRUE(slot_holds(sn[0], k[0], held[0]));
    EXPECT_TRUE(slot_holds(sn[1], k[1], sample[89]));
    // Slot 0's records are the bytes they were.
    EXPECT_EQ(read_file("stnmfile").substr(0, sizeof(sat_name::name) + sizeof(sat_name::sid)),
              names_before.substr(0, sizeof(sat_name::name) + sizeof(sat_name::sid)));
    EXPECT_EQ(read_file("kepfile").substr(0, 178), keps_before.substr(0, 178));
}

// The slots of the range whose sets are older than --stale (14 days by
// default) are named, oldest age as the clock gives it, on the last line.
TEST_F(BatchCron, TheLastLineNamesTheStaleSlots) {
    std::vector<TleSet> held = {aged(sample[0], 57.5), aged(sample[1], 3.5), aged(sample[2], 20.5),
                                aged(sample[3], 15.5)};
    files_of_sets(held, "stnmfile", "kepfile");
    // Only slot 1 has a newer set today; slot 3 is outside the range.
    write_file("today.tle", text_of({aged(sample[1], 0.5)}));
    const struct {
        std::vector<std::string> args;
        std::string last;
    } cases[] = {
        {{"--update=0-2", "today.tle"},
         "stale: 2 slots older than 14 days: 0 " + held[0].name + " (57 days), 2 " + held[2].name + " (20 days)"},
        {{"--update=0-3", "today.tle", "--stale=30"},
         "stale: 1 slot older than 30 days: 0 " + held[0].name + " (57 days)"},
        {{"--update=0-3", "today.tle", "--stale=60"},
         "1 set read: 1 updated, 0 unchanged, 0 older kept, 0 conflicting, 3 not found"},
        {{"--update=0-3", "today.tle", "--stale=15"},
         "stale: 2 slots older than 15 days: 0 " + held[0].name + " (57 days), 2 " + held[2].name + " (20 days)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        files_of_sets(held, "stnmfile", "kepfile");
        std::vector<std::string> args = c.args;
        args.push_back("--dry-run");
        Ran r = run_orbmend(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> out = text_lines(r.out);
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out[out.size() - 2], c.last) << r.out;
    }
    for (const char* bad : {"--stale=", "--stale=x", "--stale=-1", "--stale=100000", "--stale=1.5"}) {
        SCOPED_TRACE(bad);
        Ran r = run_orbmend({"--update", "today.tle", bad});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "orbmend: --stale takes a number of days, such as 14\nTry 'orbmend --help' for more information.\n");
    }
    Ran alone = run_orbmend({"--list", "--stale=3"});
    EXPECT_EQ(alone.status, 1);
    EXPECT_EQ(alone.err,
              "orbmend: --stale goes with --update or --reload\nTry 'orbmend --help' for more information.\n");
}

// A slot paired by number with a set under another name tells the
// bulletin's name; --rename takes it into the name record and changes
// nothing else.
TEST_F(BatchCron, BulletinNamesAreToldAndTakenWithRename) {
    files_of_sets(sample, "stnmfile", "kepfile");
    write_file("renamed.tle", text_of({named(tle_later(sample[4], 1), "STARLINK 9002"),
                                       named(sample[6], "FENGYUN 4A OLD"), tle_later(sample[7], 1)}));
    Ran told = run_orbmend({"--update=0-9", "renamed.tle", "--stale=99999"});
    ASSERT_EQ(told.status, 0) << told.err;
    const std::vector<std::string> out = text_lines(body_of(told.out));
    ASSERT_EQ(out.size(), 11u) << told.out;
    EXPECT_EQ(out[4].rfind(" 4  " + sample[4].name, 0), 0u) << out[4];
    EXPECT_NE(out[4].find("days  updated (bulletin name: STARLINK 9002)"), std::string::npos) << out[4];
    // An unchanged slot gets its line for the name alone.
    EXPECT_NE(out[6].find("days  unchanged (bulletin name: FENGYUN 4A OLD)"), std::string::npos) << out[6];
    EXPECT_NE(out[7].find("days  updated"), std::string::npos) << out[7];
    EXPECT_EQ(out[7].find("bulletin name"), std::string::npos) << out[7];
    read_files();
    EXPECT_EQ(sn_name(sn[4]), sample[4].name);
    const std::string keps = read_file("kepfile");
    const std::string names = read_file("stnmfile");

    files_of_sets(sample, "stnmfile", "kepfile");
    Ran taken = run_orbmend({"--update=0-9", "renamed.tle", "--rename", "--stale=99999"});
    ASSERT_EQ(taken.status, 0) << taken.err;
    EXPECT_EQ(read_file("kepfile"), keps);
    read_files();
    EXPECT_EQ(sn_name(sn[4]), "STARLINK 9002");
    EXPECT_EQ(sn_name(sn[6]), "FENGYUN 4A OLD");
    EXPECT_EQ(sn_sid(sn[4]), sample[4].sid.substr(0, 5) + " Ele Set 999");
    // Every other byte of the name file is as without --rename.
    std::string expected = names;
    for (int i : {4, 6}) {
        const size_t at = static_cast<size_t>(i) * (sizeof(sat_name::name) + sizeof(sat_name::sid));
        const std::string rec = read_file("stnmfile").substr(at, sizeof(sat_name::name));
        expected.replace(at, sizeof(sat_name::name), rec);
    }
    EXPECT_EQ(read_file("stnmfile"), expected);

    Ran alone = run_orbmend({"--reload", "renamed.tle", "--rename"});
    EXPECT_EQ(alone.status, 1);
    EXPECT_EQ(alone.err, "orbmend: --rename goes with --update\nTry 'orbmend --help' for more information.\n");
}

// A run started without waiting: its standard output and error into files.
struct Started {
    pid_t pid = -1;
    std::string out, err;
};

Started start_orbmend(const std::vector<std::string>& args, const std::string& name) {
    Started s;
    s.out = name + ".out";
    s.err = name + ".err";
    s.pid = spawn_program(orbmend_args(args), s.out, s.err);
    return s;
}

int status_of(const Started& s) { return wait_exit(s.pid); }

// Waits until the file `name` of the watched directory has been closed
// `times` times after reading (IN_CLOSE_NOWRITE). False after a minute
// without it.
bool wait_closed(int fd, const std::string& name, int times) {
    while (times > 0) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0) return false;
        alignas(inotify_event) char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            if ((e->mask & IN_CLOSE_NOWRITE) && e->len > 0 && name == e->name) times--;
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    return true;
}

// The FIFO opened for writing once its reader has opened it: a batch run
// opens its bulletin once it has settled what killed saves left. -1 after a
// minute without a reader.
int fifo_writer(const char* name) {
    for (int tries = 0; tries < 6000; tries++) {
        const int fd = open(name, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            fcntl(fd, F_SETFL, 0);
            return fd;
        }
        if (errno != ENXIO) return -1;
        usleep(10000);
    }
    return -1;
}

// Two runs that read the pair before either saved it: the second to save
// finds it changed, reads it again, merges its bulletin again and saves.
// Both end with status 0, and the pair holds both runs' sets.
TEST_F(BatchCron, TwoRunsRacingOnOnePairBothSave) {
    files_of_sets(sample, "stnmfile", "kepfile");
    ASSERT_EQ(mkfifo("a.fifo", 0600), 0);
    ASSERT_EQ(mkfifo("b.fifo", 0600), 0);
    const Started a = start_orbmend({"--update", "a.fifo", "--stale=99999"}, "a");
    const Started b = start_orbmend({"--update", "b.fifo", "--stale=99999"}, "b");
    ASSERT_GT(a.pid, 0);
    ASSERT_GT(b.pid, 0);
    const int fa = fifo_writer("a.fifo");
    const int fb = fifo_writer("b.fifo");
    // Both runs are past their start now. The directory's lock, held as a
    // save holds it, keeps either from saving before both have read the pair.
    const int dirfd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirfd, 0);
    ASSERT_EQ(flock(dirfd, LOCK_EX), 0);
    const int in = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(in, 0);
    ASSERT_GE(inotify_add_watch(in, ".", IN_CLOSE_NOWRITE), 0);
    // One bulletin after the other, each once the run before has read the
    // pair: two closes of one file in a row would be one event.
    bool both = true;
    for (const auto& [fd, text] :
         {std::pair{fa, text_of({tle_later(sample[3], 1)})}, std::pair{fb, text_of({tle_later(sample[10], 2)})}}) {
        EXPECT_GE(fd, 0);
        if (fd < 0) continue;
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
        both = both && wait_closed(in, "kepfile", 1);
    }
    close(in);
    flock(dirfd, LOCK_UN);
    close(dirfd);
    EXPECT_TRUE(both);
    EXPECT_EQ(status_of(a), 0) << read_file(a.err);
    EXPECT_EQ(status_of(b), 0) << read_file(b.err);
    const std::string out_a = read_file(a.out), out_b = read_file(b.out);
    EXPECT_EQ(read_file(a.err) + read_file(b.err), "");
    const std::string redone = "redone on the pair another run had saved";
    EXPECT_NE(has_line(out_a, redone), has_line(out_b, redone)) << out_a << out_b;
    EXPECT_EQ(text_lines(out_a).back(),
              "1 set read: 1 updated, 0 unchanged, 0 older kept, 0 conflicting, 99 not found");
    EXPECT_EQ(text_lines(out_b).back(),
              "1 set read: 1 updated, 0 unchanged, 0 older kept, 0 conflicting, 99 not found");
    read_files();
    EXPECT_TRUE(slot_holds(sn[3], k[3], tle_later(sample[3], 1)));
    EXPECT_TRUE(slot_holds(sn[10], k[10], tle_later(sample[10], 2)));
    for (int i = 0; i < NSLOTS; i++) {
        if (i == 3 || i == 10) continue;
        EXPECT_TRUE(slot_holds(sn[i], k[i], sample[i])) << i;
    }
    EXPECT_FALSE(file_exists("stnmfile.rescue-1"));
}

}  // namespace
