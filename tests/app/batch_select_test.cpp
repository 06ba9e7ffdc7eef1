// --reload with --select on the real samples: the wanted objects by name and
// number, Alpha-5 ones, missing and doubled lines, select files that cannot
// be read, and the files and exit status each leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_orbmend.h"
#include "commands/bulletin_run.h"
#include "engine/pickselect.h"
#include "support/harness.h"
#include "support/slotdata.h"
#include "support/tle_sets.h"

namespace {

// No set of the samples is this old.
constexpr char NO_STALE[] = "--stale=99999";

sat_name file_sn[NSLOTS];
kepfile file_kep[NSLOTS];

class BatchSelect : public BulletinTest {
protected:
    void SetUp() override {
        BulletinTest::SetUp();
        fill_distinct(file_sn, file_kep, "FILE");
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
        write_file("bulletin.txt", read_file(sample_path()));
    }
    // The files as written back, and whether they are the files written before the run.
    void read_files() { decode_zn_files("stnmfile", "kepfile", sn, k); }
    bool files_untouched() {
        sat_name s[NSLOTS];
        kepfile kk[NSLOTS];
        decode_zn_files("stnmfile", "kepfile", s, kk);
        return names_bytes(s) == names_bytes(file_sn) && keps_bytes(kk) == keps_bytes(file_kep);
    }
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
};

// Names and numbers as the bulletin gives them, case and trailing blanks
// ignored; comments and blank lines skipped. Each line has its own slot: an
// object the bulletin lacks, and a second line for one object, keep theirs
// and say so; placeholders after the last line.
TEST_F(BatchSelect, CopiesTheListedObjectsInTheFilesOrder) {
    write_file("want.txt",
               "NOAA 19\n"
               "# the amateur ones\n"
               "07530\n"
               "\n"
               "   \n"
               "noaa 16 [-]   \n"
               "99999\n"
               "33591\n"
               "GSAT0104 (PRN E20)\n");
    Ran r = run_orbmend({"--reload=10-19", "--select=want.txt", NO_STALE});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> out = text_lines(body_of(r.out));
    ASSERT_GE(out.size(), 3u) << r.out;
    EXPECT_EQ(out[0], "99999  not in the bulletin: slot 13 kept");
    EXPECT_EQ(out[1], "33591  listed before: slot 14 kept");
    EXPECT_EQ(out.back(), "150 sets read; 4 into slots 10-12, 15; slots 16-19 now hold placeholders");
    // NOAA 19, OSCAR 7 (AO-7), NOAA 16 [-], the two kept, GSAT0104 (PRN E20).
    const int want[] = {25, 89, 8, -1, -1, 7};
    size_t line = 2;
    for (int n = 0; n < 6; n++) {
        if (want[n] < 0) continue;
        char head[8];
        std::snprintf(head, sizeof head, "%d  ", 10 + n);
        ASSERT_LT(line, out.size());
        EXPECT_EQ(out[line].rfind(head + sample[want[n]].name, 0), 0u) << out[line];
        EXPECT_NE(out[line].find("reloaded"), std::string::npos);
        line++;
    }
    read_files();
    for (int i = 0; i < NSLOTS; i++) {
        SCOPED_TRACE(i);
        if (i >= 10 && i <= 15 && want[i - 10] >= 0) {
            EXPECT_TRUE(slot_holds(sn[i], k[i], sample[want[i - 10]]));
        } else if (i >= 16 && i <= 19) {
            // As RELOAD fills a range its bulletin does not: slot 10 + k holds placeholder k.
            EXPECT_TRUE(name_is_placeholder(sn[i], i - 10));
            EXPECT_TRUE(kep_is_placeholder(k[i], i - 10));
        } else {
            EXPECT_TRUE(name_is(sn[i], "FILE", i));
            EXPECT_TRUE(kep_is_distinct(k[i], i));
        }
    }
}

// Alpha-5 numbers in either case; of two sets of one object the newer one;
// a line that repeats an earlier one takes no slot.
TEST_F(BatchSelect, AlphaFiveNumbersAndTheNewestSet) {
    write_file("b5.tle", read_file(fixture_path("pick-alpha5.tle")));
    const std::vector<TleSet> sets = tle_sets("b5.tle");
    ASSERT_EQ(sets.size(), 7u);
    write_file("want.txt", "a0001\nB2345\nobject z\nz9999\nA0001\n00005\nZ9999\n");
    Ran r = run_orbmend({"--reload=0-4", "--select=want.txt", "b5.tle", NO_STALE});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> out = text_lines(body_of(r.out));
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0], "z9999  listed before: slot 3 kept");
    EXPECT_EQ(out[1], "A0001  listed before: copied once");
    EXPECT_EQ(out[2], "Z9999  listed before: copied once");
    EXPECT_EQ(out.back(), "7 sets read; 4 into slots 0-2, 4");
    read_files();
    // The bulletin's names lose their "0 ".
    const int from[] = {5, 1, 3, -1, 4};
    for (int i = 0; i < 5; i++) {
        if (from[i] < 0) continue;
        const TleSet& s = sets[static_cast<size_t>(from[i])];
        EXPECT_EQ(sn_name(sn[i]), s.line[0].substr(2, 15)) << i;
        EXPECT_EQ(sn_sid(sn[i]), s.line[1].substr(2, 5) + " Ele Set 999") << i;
        EXPECT_NEAR(k[i].etime, s.etime, 1e-6) << i;
        EXPECT_EQ(k[i].erev, s.erev) << i;
    }
    EXPECT_GT(k[0].etime, sets[0].etime);
    EXPECT_TRUE(name_is(sn[3], "FILE", 3));
    EXPECT_TRUE(kep_is_distinct(k[3], 3));
}

// A name that several objects carry takes the newest set of them all, and
// says so; what the range has no room for is told too.
TEST_F(BatchSelect, ANameOfSeveralObjectsAndARangeTooShort) {
    write_file("want.txt", "SL-8 R/B\nNOAA 18\nTERRA\n");
    Ran r = run_orbmend({"--reload=98-99", "--select=want.txt", NO_STALE});
    EXPECT_EQ(r.status, 0) << r.err;
    // The newest of the sample's five SL-8 R/B sets.
    int newest = -1;
    for (int i = 0; i < static_cast<int>(sample.size()); i++) {
        if (sample[i].name == "SL-8 R/B" && (newest < 0 || sample[i].etime > sample[newest].etime)) newest = i;
    }
    ASSERT_GE(newest, 0);
    const std::vector<std::string> out = text_lines(body_of(r.out));
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], "SL-8 R/B  names 5 objects: the newest set, " + sample[newest].sid.substr(0, 5) + ", copied");
    EXPECT_EQ(out[1], "TERRA  no slot left in the range");
    EXPECT_EQ(out.back(), "150 sets read; 2 into slots 98-99");
    read_files();
    EXPECT_TRUE(slot_holds(sn[98], k[98], sample[newest]));
    EXPECT_EQ(sn_name(sn[99]), "NOAA 18");
}

// An object listed again is "copied once" only where its first line found
// a slot: otherwise it was never copied, and the range had no slot for it.
TEST_F(BatchSelect, ListedAgainIsCopiedOnlyWhereItFoundASlot) {
    write_file("want.txt", "NOAA 18\nTERRA\nNOAA 18\nTERRA\n");
    Ran r = run_orbmend({"--reload=99", "--select=want.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> out = text_lines(body_of(r.out));
    ASSERT_GE(out.size(), 4u) << r.out;
    EXPECT_EQ(out[0], "TERRA  no slot left in the range");
    EXPECT_EQ(out[1], "NOAA 18  listed before: copied once");
    EXPECT_EQ(out[2], "TERRA  no slot left in the range");
    EXPECT_EQ(r.out.find("TERRA  listed before"), std::string::npos) << r.out;
    read_files();
    EXPECT_EQ(sn_name(sn[99]), "NOAA 18");
}

// The TEXT/AMSAT sample, its format told from its lines.
TEST_F(BatchSelect, AmsatBulletin) {
    write_file("bulletin.txt", read_file(std::string(ORBMEND_DATA_DIR) + "/sample-amsat-30.txt"));
    write_file("want.txt", "41617\njpss-1\n");
    Ran r = run_orbmend({"--reload=50-51", "--select=want.txt", NO_STALE});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(text_lines(body_of(r.out)).back(), "30 sets read; 2 into slots 50-51");
    read_files();
    for (int i : {0, 1}) {
        EXPECT_EQ(sn_name(sn[50 + i]), sample[i].name);
        EXPECT_EQ(sn_sid(sn[50 + i]), sample[i].sid);
        EXPECT_NEAR(k[50 + i].etime, sample[i].etime, 1e-6);
    }
}

// Nothing copied is status 1 and writes nothing, as does a select file that
// cannot be read; --dry-run reports and writes nothing.
TEST_F(BatchSelect, NothingWrittenWhenNothingIsCopied) {
    mkdir("adir", 0755);
    write_file("none.txt", "99999\nNO SUCH SAT\n");
    write_file("huge.txt", std::string(SELECT_FILE_MAX + 1, '\n'));
    write_file("want.txt", "NOAA 19\n");
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {"nothing found",
         {"--reload", "--select=none.txt"},
         1,
         "99999  not in the bulletin: slot 0 kept\nNO SUCH SAT  not in the bulletin: slot 1 kept\n",
         "orbmend: the bulletin holds no object of the select file: nothing copied\n"},
        {"no such file",
         {"--reload", "--select=missing.txt"},
         1,
         "",
         "orbmend: cannot read select file missing.txt: No such file or directory\n"},
        {"a directory",
         {"--reload", "--select=adir"},
         1,
         "",
         "orbmend: cannot read select file adir: Is a directory\n"},
        {"a device, which would never end",
         {"--reload", "--select=/dev/zero"},
         1,
         "",
         "orbmend: cannot read select file /dev/zero: Not a regular file\n"},
        {"a file far larger than any list of objects",
         {"--reload", "--select=huge.txt"},
         1,
         "",
         "orbmend: cannot read select file huge.txt: File too large\n"},
        {"a range beyond the slots",
         {"--reload=150", "--select=want.txt"},
         1,
         "",
         "orbmend: the range '150' goes beyond slot 99\nTry 'orbmend --help' for more information.\n"},
        {"without --reload",
         {"--update", "--select=want.txt"},
         1,
         "",
         "orbmend: --select goes with --reload\nTry 'orbmend --help' for more information.\n"},
        {"an empty name",
         {"--reload", "--select="},
         1,
         "",
         "orbmend: --select takes the name of a file\nTry 'orbmend --help' for more information.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ran r = run_orbmend(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(body_of(r.out), c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(files_untouched());
        EXPECT_FALSE(file_exists("stnmfile~"));
    }
    Ran dry = run_orbmend({"--reload=0-0", "--select=want.txt", "--dry-run", NO_STALE});
    EXPECT_EQ(dry.status, 0);
    const std::vector<std::string> dry_lines = text_lines(body_of(dry.out));
    ASSERT_GE(dry_lines.size(), 2u) << dry.out;
    EXPECT_EQ(dry_lines[dry_lines.size() - 2], "150 sets read; 1 into slot 0");
    EXPECT_EQ(dry_lines.back(), "Dry run: nothing was written");
    EXPECT_TRUE(files_untouched());
}

}  // namespace
