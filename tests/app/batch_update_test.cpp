// --update and --reload of the built program on the real samples, run as
// cron runs it: the report lines, the summary, the files and the exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/run_orbmend.h"
#include "commands/bulletin_run.h"
#include "platform/clock.h"
#include "readers/daynum.h"
#include "support/harness.h"
#include "support/tle_sets.h"

namespace {

// One line of the report as it must read: the slot, its name and catalogue
// number, the dates of its epoch before and after, its age now, what happened
// (and the epoch refused, when it kept an older set out).
struct Told {
    int slot;
    std::string name, id;
    double before, after;
    const char* what;
    double refused = 0;
};

std::string day(double d) {
    char text[DATELEN + 1];
    strdate(text, d);
    return std::string(text, 9);
}

std::string line_of(const Told& t) {
    char text[160];
    std::snprintf(text, sizeof text, "%2d  %-16s  %-7s  %s  %s  %5.0f days  %s", t.slot, t.name.c_str(), t.id.c_str(),
                  day(t.before).c_str(), day(t.after).c_str(), std::floor(curtime() - t.after), t.what);
    std::string line = text;
    if (t.refused != 0) line += " (" + day(t.refused) + " refused)";
    return line + "\n";
}

// The time of a report's first line: "2026-12-20T06:15:02Z".
std::string utc_text(int64_t seconds) {
    time_t t = static_cast<time_t>(seconds);
    struct tm parts;
    char text[32] = "";
    if (gmtime_r(&t, &parts)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::string first_line(const std::string& report) { return report.substr(0, report.find('\n')); }

// No set of the samples is this old.
constexpr char NO_STALE[] = "--stale=99999";

class BatchUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(file_exists(sample_path())) << "no sample bulletin at " << sample_path();
        sample = tle_sets(sample_path());
        ASSERT_EQ(sample.size(), 150u);
    }
    // Runs orbmend and checks its standard output against its first line
    // (the time, then `what`: the command and the names) and `want`, built
    // with the clock at each second the program may have seen (ages count
    // whole days from now). The samples' sets are years old: the line that
    // names stale slots, tested on its own, is left out.
    Ran run_and_expect(std::vector<std::string> args, const std::string& what,
                       const std::function<std::string()>& want) {
        args.push_back(NO_STALE);
        int64_t before = clock_now();
        Ran r = run_orbmend(args);
        int64_t after = clock_now();
        std::string expected;
        for (int64_t s = before; s <= after; s++) {
            clock_set_fixed(s);
            expected = utc_text(s) + " " + what + "\n" + want();
            if (expected == r.out) break;
        }
        clock_use_system();
        EXPECT_EQ(r.out, expected);
        return r;
    }
    TempDir dir;
    std::vector<TleSet> sample;
};

// Files of this week's sample; a bulletin with two newer sets (slots 3 and
// 10), an older one (5), the one slot 7 holds, and two newer ones for slot 42,
// of which the newest wins.
TEST_F(BatchUpdate, ReportsEachSlotThatChangedKeptConflictedOrWasNotFound) {
    files_of_sets(sample, "stnmfile", "kepfile");
    std::vector<TleSet> bulletin = {tle_later(sample[3], 1),  tle_later(sample[5], -1), sample[7],
                                    tle_later(sample[10], 2), tle_later(sample[42], 1), tle_later(sample[42], 2)};
    write_file("week.tle", tle_text(bulletin, 0, bulletin.size()));

    Ran r = run_and_expect({"--update", "week.tle"}, "update week.tle -> stnmfile kepfile", [&] {
        std::string out;
        for (int i = 0; i < NSLOTS; i++) {
            const TleSet& s = sample[i];
            Told t{i, s.name, s.sid.substr(0, 5), s.etime, s.etime, "not found"};
            if (i == 3) t.after = bulletin[0].etime, t.what = "updated";
            if (i == 5) t.what = "older kept", t.refused = bulletin[1].etime;
            if (i == 10) t.after = bulletin[3].etime, t.what = "updated";
            if (i == 42) t.after = bulletin[5].etime, t.what = "updated";
            if (i != 7) out += line_of(t);
        }
        return out + "6 sets read: 3 updated, 1 unchanged, 1 older kept, 0 conflicting, 95 not found\n";
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");

    // The files hold what the screen's UPDATE gives.
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    read_back(sn, k);
    EXPECT_TRUE(slot_holds(sn[3], k[3], bulletin[0]));
    EXPECT_TRUE(slot_holds(sn[5], k[5], sample[5]));
    EXPECT_TRUE(slot_holds(sn[10], k[10], bulletin[3]));
    EXPECT_TRUE(slot_holds(sn[42], k[42], bulletin[5]));
    EXPECT_TRUE(slot_holds(sn[99], k[99], sample[99]));
}

TEST_F(BatchUpdate, RangeAndFormatAreTaken) {
    files_of_sets(sample, "n", "k");
    std::vector<TleSet> later = tle_all_later(sample, 1);
    write_file("later.tle", tle_text(later, 0, 150));
    Ran r = run_and_expect({"--update=12-10", "--format=nasa", "later.tle", "n", "k"}, "update later.tle -> n k", [&] {
        std::string out;
        for (int i = 10; i <= 12; i++)
            out += line_of({i, sample[i].name, sample[i].sid.substr(0, 5), sample[i].etime, later[i].etime, "updated"});
        return out + "150 sets read: 3 updated, 0 unchanged, 0 older kept, 0 conflicting, 0 not found\n";
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(file_exists("stnmfile")) << "the names given were not used";

    // Read as TEXT/AMSAT, the NASA file gives no element set: refused.
    std::string names = read_file("n");
    Ran amsat = run_orbmend({"--update", "--format=amsat", "later.tle", "n", "k"});
    EXPECT_EQ(amsat.status, 1);
    EXPECT_EQ(amsat.err, "orbmend: no element set in later.tle\n");
    EXPECT_EQ(amsat.out, "");
    EXPECT_EQ(read_file("n"), names);
}

// The same report as the real run, and not a byte written: no file
// replaced, created or kept aside.
TEST_F(BatchUpdate, DryRunReportsTheSameAndWritesNothing) {
    files_of_sets(sample, "stnmfile", "kepfile");
    write_file("later.tle", tle_text(tle_all_later(sample, 1), 0, 150));
    std::string names = read_file("stnmfile"), keps = read_file("kepfile");
    struct stat st_before;
    ASSERT_EQ(stat("stnmfile", &st_before), 0);
    std::vector<std::string> files = dir_entries(".");

    for (const char* command : {"--update", "--reload"}) {
        SCOPED_TRACE(command);
        Ran dry = run_orbmend({command, "--dry-run", "later.tle"});
        EXPECT_EQ(dry.status, 0) << dry.err;
        EXPECT_EQ(read_file("stnmfile"), names);
        EXPECT_EQ(read_file("kepfile"), keps);
        struct stat st_after;
        ASSERT_EQ(stat("stnmfile", &st_after), 0);
        EXPECT_EQ(st_after.st_ino, st_before.st_ino);
        EXPECT_EQ(st_after.st_mtim.tv_nsec, st_before.st_mtim.tv_nsec);
        EXPECT_EQ(dir_entries("."), files);
        EXPECT_NE(dry.out.find(std::string(command) == "--update" ? "150 sets read: 100 updated"
                                                                  : "150 sets read; 100 into slots 0-99"),
                  std::string::npos)
            << dry.out;
    }
    // Without any Zenora file, a dry run creates none.
    unlink("stnmfile");
    unlink("kepfile");
    Ran dry = run_orbmend({"--reload", "--dry-run", "later.tle"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_FALSE(file_exists("stnmfile"));
    EXPECT_FALSE(file_exists("kepfile"));

    // The real run prints what the dry run printed, but for the dry run's
    // word on its first and last lines that nothing was written.
    files_of_sets(sample, "stnmfile", "kepfile");
    Ran again = run_orbmend({"--update", "--dry-run", "later.tle"});
    Ran real = run_orbmend({"--update", "later.tle"});
    EXPECT_EQ(real.status, 0) << real.err;
    const std::string dry_end = "Dry run: nothing was written\n";
    ASSERT_GE(again.out.size(), dry_end.size());
    EXPECT_EQ(again.out.substr(again.out.size() - dry_end.size()), dry_end);
    EXPECT_EQ(body_of(real.out), body_of(again.out.substr(0, again.out.size() - dry_end.size())));
    const std::string dry_head = " update later.tle -> stnmfile kepfile (dry run: nothing written)";
    EXPECT_EQ(first_line(again.out).substr(20), dry_head) << again.out;
    EXPECT_EQ(first_line(real.out).substr(20), " update later.tle -> stnmfile kepfile") << real.out;
    EXPECT_EQ(real.out.find("Dry run"), std::string::npos) << real.out;
    EXPECT_NE(read_file("kepfile"), keps);
}

// Options after the names are options, as in other commands; a name too
// many, or half the pair, is a usage error, and nothing is created.
TEST_F(BatchUpdate, OptionsAfterTheNamesAndNamesTooMany) {
    files_of_sets(sample, "stnmfile", "kepfile");
    write_file("later.tle", tle_text(tle_all_later(sample, 1), 0, 150));
    const std::string names = read_file("stnmfile"), keps = read_file("kepfile");
    const std::vector<std::string> files = dir_entries(".");
    Ran dry = run_orbmend({"--update", "later.tle", "stnmfile", "kepfile", "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.out.find("150 sets read: 100 updated"), std::string::npos) << dry.out;
    const struct {
        std::vector<std::string> args;
        const char* why;
    } misused[] = {
        {{"--update", "later.tle", "stnmfile", "kepfile", "list.dmp"}, "at most a bulletin and the pair"},
        {{"--reload", "later.tle", "new-names"}, "go together"},
        {{"--reload=0-9", "later.tle", "--format=nasa", "new-names"}, "go together"},
    };
    for (auto& c : misused) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Ran r = run_orbmend(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(dir_entries("."), files);
    EXPECT_EQ(read_file("stnmfile"), names);
    EXPECT_EQ(read_file("kepfile"), keps);
}

TEST_F(BatchUpdate, ReloadReportsTheSlotsItChanged) {
    std::string two = std::string(ORBMEND_DATA_DIR) + "/sample-2line-20.tle";
    Ran r = run_and_expect({"--reload=29-10", two}, "reload " + two + " -> stnmfile kepfile", [&] {
        std::string out;
        // Two-line sets carry no name: the reader names them "?????".
        // The slots held placeholders, whose epoch is day 11323.
        for (int i = 10; i <= 29; i++)
            out += line_of({i, "?????", sample[i - 10].sid.substr(0, 5), 11323.0, sample[i - 10].etime, "reloaded"});
        return out + "20 sets read into slots 10-29\n";
    });
    EXPECT_EQ(r.status, 0) << r.err;

    // The same reload again changes no slot: only the summary.
    Ran again = run_orbmend({"--reload=10-29", two, NO_STALE});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(body_of(again.out), "20 sets read into slots 10-29\n");

    // Past the bulletin's end the range gets placeholders, and says so.
    Ran more = run_orbmend({"--reload=0-24", two, NO_STALE});
    EXPECT_EQ(more.status, 0) << more.err;
    EXPECT_NE(more.out.find("\n20  Sat20             IDSAT20  "), std::string::npos) << more.out;
    EXPECT_NE(more.out.find("days  placeholder\n"), std::string::npos) << more.out;
    EXPECT_EQ(more.out.substr(more.out.rfind('\n', more.out.size() - 2) + 1),
              "20 sets read into slots 0-19; slots 20-24 now hold placeholders\n");
}

// Without --format the bulletin tells its format, as the format menu opens
// on it: each real sample reloads as with the format given.
TEST_F(BatchUpdate, FormatIsToldFromTheBulletin) {
    const struct {
        const char* file;
        const char* format;
    } samples[] = {{"sample-150.tle", "--format=nasa"},
                   {"sample-2line-20.tle", "--format=nasa"},
                   {"sample-amsat-30.txt", "--format=amsat"}};
    for (auto& c : samples) {
        SCOPED_TRACE(c.file);
        std::string path = std::string(ORBMEND_DATA_DIR) + "/" + c.file;
        Ran given = run_orbmend({"--reload", c.format, path, "given-n", "given-k"});
        Ran told = run_orbmend({"--reload", path, "told-n", "told-k"});
        EXPECT_EQ(given.status, 0) << given.err;
        EXPECT_EQ(told.status, 0) << told.err;
        EXPECT_EQ(body_of(told.out), body_of(given.out));
        EXPECT_EQ(read_file("told-n"), read_file("given-n"));
        EXPECT_EQ(read_file("told-k"), read_file("given-k"));
        EXPECT_NE(told.out.find(" into slots 0-"), std::string::npos) << told.out;
    }
    // The other reader on the TEXT/AMSAT sample finds no set.
    Ran wrong = run_orbmend({"--reload", "--format=nasa", std::string(ORBMEND_DATA_DIR) + "/sample-amsat-30.txt"});
    EXPECT_EQ(wrong.status, 1);
}

// A listing read back as a TEXT/AMSAT bulletin puts each entry at its "#"
// number; with i it goes in file order.
TEST_F(BatchUpdate, ReloadTakesTheLetterI) {
    files_of_sets(sample, "stnmfile", "kepfile");
    Ran dump = run_orbmend({"--list=5-6"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    write_file("dump.txt", dump.out);
    for (const char* range : {"--reload=0-1i", "--reload=0-1I"}) {
        Ran r = run_orbmend({range, "--format=amsat", "dump.txt"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(body_of(r.out).rfind(" 0  " + sample[5].name, 0), 0u) << r.out;
        EXPECT_NE(r.out.find("\n 1  " + sample[6].name), std::string::npos) << r.out;
        files_of_sets(sample, "stnmfile", "kepfile");
    }
    Ran numbered = run_orbmend({"--reload=0-1", "--format=amsat", "dump.txt"});
    EXPECT_EQ(numbered.status, 0) << numbered.err;
    EXPECT_EQ(body_of(numbered.out).rfind(" 0  Sat00 ", 0), 0u) << numbered.out;
}

TEST_F(BatchUpdate, ExitStatusesAndNothingWrittenOnABadBulletin) {
    files_of_sets(sample, "stnmfile", "kepfile");
    std::string names = read_file("stnmfile"), keps = read_file("kepfile");
    mkdir("adir", 0755);
    // A header and a line 2 but no set at all: a format error.
    write_file("noset.txt", "Keplerian elements of the week\n\nNo sets today.\n" + sample[0].line[2] + "\n");
    // A set whose catalogue number cannot be read, on line 1 and line 2 alike.
    std::string l1 = sample[0].line[1], l2 = sample[0].line[2];
    l1.replace(2, 5, "i0001");
    l2.replace(2, 5, "i0001");
    write_file("nocatno.tle", sample[0].line[0] + "\n" + l1 + "\n" + l2 + "\n");
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"--update", "noset.txt"}, "orbmend: noset.txt line 3: line 1 of a set expected\n"},
        {{"--reload", "--format=nasa", "noset.txt"}, "orbmend: noset.txt line 3: line 1 of a set expected\n"},
        {{"--update", "nocatno.tle"}, "orbmend: nocatno.tle line 2: no catalogue number\n"},
        {{"--update", "missing.tle"}, "orbmend: cannot open bulletin missing.tle: No such file or directory\n"},
        {{"--reload", "adir"}, "orbmend: cannot open bulletin adir: Not a regular file\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Ran r = run_orbmend(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        ASSERT_GE(r.err.size(), std::strlen(c.err));
        EXPECT_EQ(r.err.substr(r.err.size() - std::strlen(c.err)), c.err);
        EXPECT_EQ(read_file("stnmfile"), names);
        EXPECT_EQ(read_file("kepfile"), keps);
    }
}

// A bulletin without a single set, as an empty download leaves it, is
// refused: status 1, and not a file written, created or kept aside, with
// the pair there or not.
TEST_F(BatchUpdate, ABulletinWithoutASetWritesNothing) {
    write_file("empty.tle", "");
    write_file("blank.tle", "\n  \r\n\n");
    write_file("zeros.tle", "");
    ASSERT_EQ(truncate("zeros.tle", 1 << 20), 0);
    write_file("junk.txt", "x\nno sets today\n");
    const struct {
        std::vector<std::string> args;
        const char* name;
    } cases[] = {
        {{"--update", "empty.tle"}, "empty.tle"},
        {{"--reload", "empty.tle"}, "empty.tle"},
        {{"--reload=10-20", "blank.tle"}, "blank.tle"},
        {{"--update", "--format=nasa", "zeros.tle"}, "zeros.tle"},
        {{"--reload", "--format=amsat", "junk.txt"}, "junk.txt"},
        {{"--update", "--format=amsat", "junk.txt"}, "junk.txt"},
        // Text without a line of a set is no format error of a NASA bulletin.
        {{"--reload", "--format=nasa", "junk.txt"}, "junk.txt"},
        {{"--update", "junk.txt"}, "junk.txt"},
    };
    for (bool files : {true, false}) {
        unlink("stnmfile");
        unlink("kepfile");
        if (files) files_of_sets(sample, "stnmfile", "kepfile");
        const std::string names = files ? read_file("stnmfile") : "", keps = files ? read_file("kepfile") : "";
        const std::vector<std::string> before = dir_entries(".");
        for (auto& c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.args) + (files ? " with the pair" : " without it"));
            Ran r = run_orbmend(c.args);
            EXPECT_EQ(r.status, 1);
            // UPDATE of no pair stops before it reads the bulletin.
            const bool no_pair = !files && c.args[0] == "--update";
            EXPECT_EQ(r.err, no_pair ? "orbmend: stnmfile: No such file (--reload makes a new pair)\n"
                                     : std::string("orbmend: no element set in ") + c.name + "\n");
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(dir_entries("."), before);
            EXPECT_EQ(files ? read_file("stnmfile") : "", names);
            EXPECT_EQ(files ? read_file("kepfile") : "", keps);
        }
    }
}

// Zenora's files cannot be written: the report stands, and the status says
// so. Whatever the exit routine keeps aside goes to this test's HOME.
TEST_F(BatchUpdate, UnwritableFilesGiveStatus2) {
    write_file("later.tle", tle_text(sample, 0, 150));
    const char* home = std::getenv("HOME");
    std::string old_home = home ? home : "";
    setenv("HOME", dir.path().c_str(), 1);
    Ran r = run_orbmend({"--reload", "later.tle", "nodir/stnmfile", "nodir/kepfile"});
    if (home) {
        setenv("HOME", old_home.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("150 sets read; 100 into slots 0-99\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("cannot write nodir/stnmfile"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cannot write nodir/kepfile"), std::string::npos) << r.err;
    // The reload is kept in the rescue pair, and the message says where.
    std::string rescued = dir.file("stnmfile.rescue-1");
    EXPECT_NE(r.err.find(rescued), std::string::npos) << r.err;
    sat_name sn[NSLOTS];
    ASSERT_EQ(read_names(rescued.c_str(), sn), 100u);
    EXPECT_EQ(sn_name(sn[99]), sample[99].name);
    kepfile k[NSLOTS];
    ASSERT_EQ(read_keps(dir.file("kepfile.rescue-1").c_str(), k), 100u);
    EXPECT_TRUE(slot_holds(sn[0], k[0], sample[0]));
}

// A Zenora file that is there but cannot be read stops the command: it is
// never taken as missing, so nothing is written over it.
TEST_F(BatchUpdate, UnreadableZenoraFileStopsTheCommand) {
    write_file("later.tle", tle_text(sample, 0, 150));
    ASSERT_EQ(mkdir("names", 0755), 0);
    ASSERT_EQ(mkfifo("keps", 0644), 0);
    files_of_sets(sample, "n2", "k2");
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"--update", "later.tle", "names", "k2"}, "orbmend: cannot read names: Is a directory\n"},
        {{"--reload", "later.tle", "n2", "keps"}, "orbmend: not a regular file: keps\n"},
        {{"--list", "later.tle", "n2", "keps"}, "orbmend: not a regular file: keps\n"},
    };
    std::string keps = read_file("k2");
    for (auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Ran r = run_orbmend(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(read_file("k2"), keps);
    struct stat st;
    ASSERT_EQ(stat("keps", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A file of the pair shorter than its records is damaged, not missing: no
// command seeds or writes over it or its partner. A read error is no damage.
TEST_F(BatchUpdate, DamagedZenoraFileStopsTheCommand) {
    write_file("later.tle", tle_text(tle_all_later(sample, 1), 0, 150));
    files_of_sets(sample, "n", "k");
    write_file("short-n", read_file("n").substr(0, 3599));
    write_file("short-k", read_file("k").substr(0, 17799));
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"--update", "later.tle", "short-n", "k"}, "orbmend: damaged file: short-n (3599 bytes, 3600 expected)\n"},
        {{"--reload", "later.tle", "short-n", "k"}, "orbmend: damaged file: short-n (3599 bytes, 3600 expected)\n"},
        {{"--update", "later.tle", "n", "short-k"}, "orbmend: damaged file: short-k (17799 bytes, 17800 expected)\n"},
        {{"--list", "later.tle", "n", "short-k"}, "orbmend: damaged file: short-k (17799 bytes, 17800 expected)\n"},
    };
    const std::vector<std::string> before = dir_entries(".");
    const std::string names = read_file("n"), keps = read_file("k");
    for (auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Ran r = run_orbmend(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(dir_entries("."), before);
        EXPECT_EQ(read_file("n"), names);
        EXPECT_EQ(read_file("k"), keps);
    }
    // The first pages of a process's own memory cannot be read: EIO.
    int fd = open("/proc/self/mem", O_RDONLY);
    char byte;
    bool eio = fd >= 0 && pread(fd, &byte, 1, 0) < 0 && errno == EIO;
    if (fd >= 0) close(fd);
    if (!eio) GTEST_SKIP() << "no file here that fails to be read with EIO";
    ASSERT_EQ(symlink("/proc/self/mem", "eio-k"), 0);
    Ran r = run_orbmend({"--update", "later.tle", "n", "eio-k"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orbmend: cannot read eio-k: Input/output error\n");
    EXPECT_EQ(read_file("n"), names);
}

// `orbmend --update | head -1`: the reader is gone before the report is
// written; the update is saved all the same, and the status tells.
TEST_F(BatchUpdate, ReportNobodyReadsStillSaves) {
    files_of_sets(sample, "stnmfile", "kepfile");
    std::string keps = read_file("kepfile");
    write_file("later.tle", tle_text(tle_all_later(sample, 1), 0, 150));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    Ran r = run_orbmend({"--update", "later.tle"}, "/dev/fd/" + std::to_string(fds[1]));
    close(fds[1]);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orbmend: cannot write standard output: Broken pipe\n");
    EXPECT_NE(read_file("kepfile"), keps);
}

// Names from the bulletin reach standard output with their control bytes as '?'.
TEST_F(BatchUpdate, NamesShowControlBytesAsStandIns) {
    std::vector<TleSet> one = {sample[0]};
    one[0].line[0] = "EVIL\x1b]0;x\x07";
    write_file("evil.tle", tle_text(one, 0, 1));
    Ran r = run_orbmend({"--reload=0", "evil.tle"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(body_of(r.out).rfind(" 0  EVIL?]0;x?  ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

}  // namespace
