// What a batch run refuses as surely a typo, before anything is created, and
// the report lines it gives for slots that hold no catalogue number or date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_orbmend.h"
#include "commands/bulletin_run.h"
#include "store/records.h"
#include "support/harness.h"
#include "support/slotdata.h"
#include "support/tle_sets.h"

namespace {

class BatchTypos : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        ASSERT_FALSE(dir.path().empty());
        sample = tle_sets(sample_path());
        ASSERT_EQ(sample.size(), 150u);
        write_file("b.tle", tle_text(sample, 0, 150));
    }
    TempDir dir;
    std::vector<TleSet> sample;
};

// UPDATE and LIST of a pair that is not there: the name that is missing, and
// not a file created, with or without the other file of the pair.
TEST_F(BatchTypos, UpdateAndListOfAMissingPairAreRefused) {
    files_of_sets(sample, "stnmfile", "kepfile");
    const std::string names = read_file("stnmfile"), keps = read_file("kepfile");
    const struct {
        std::vector<std::string> args;
        const char* missing;
    } cases[] = {
        {{"--update", "b.tle", "stnmfilee", "kepfilee"}, "stnmfilee"},
        {{"--update", "--dry-run", "b.tle", "stnmfilee", "kepfilee"}, "stnmfilee"},
        {{"--update=3", "b.tle", "stnmfile", "kepfilee"}, "kepfilee"},
        {{"--update", "b.tle", "stnmfilee", "kepfile"}, "stnmfilee"},
        {{"--list", "stnmfilee", "kepfilee"}, "stnmfilee"},
        {{"--list=0-9", "b.tle", "stnmfile", "kepfilee"}, "kepfilee"},
        {{"--update", "missing.tle", "stnmfilee", "kepfilee"}, "stnmfilee"},
        {{"--update", "b.tle", "no/such/dir", "kepfile"}, "no/such/dir"},
    };
    const std::vector<std::string> before = dir_entries(".");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Ran r = run_orbmend(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("orbmend: ") + c.missing + ": No such file (--reload makes a new pair)\n");
        EXPECT_EQ(dir_entries("."), before);
        EXPECT_EQ(read_file("stnmfile"), names);
        EXPECT_EQ(read_file("kepfile"), keps);
    }
    // RELOAD makes the pair, as the message says.
    Ran made = run_orbmend({"--reload", "b.tle", "stnmfilee", "kepfilee"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(file_exists("stnmfilee"));
    EXPECT_TRUE(file_exists("kepfilee"));
    Ran listed = run_orbmend({"--list=0", "stnmfilee", "kepfilee"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find(sample[0].name), std::string::npos) << listed.out;
}

// A range beyond slot 99 is bad usage naming it, and nothing is read or
// created; the slots 0 to 99 themselves are taken.
TEST_F(BatchTypos, RangeBeyondTheSlotsIsBadUsage) {
    files_of_sets(sample, "stnmfile", "kepfile");
    const std::string names = read_file("stnmfile"), keps = read_file("kepfile");
    const std::vector<std::string> before = dir_entries(".");
    for (const char* arg : {"--update=0-999", "--reload=100", "--list=99-100", "--reload=0-100i"}) {
        SCOPED_TRACE(arg);
        Ran r = run_orbmend({arg, "b.tle"});
        const std::string range = std::string(arg).substr(std::string(arg).find('=') + 1);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "orbmend: the range '" + range +
                             "' goes beyond slot 99\nTry 'orbmend --help' for more information.\n");
        EXPECT_EQ(dir_entries("."), before);
        EXPECT_EQ(read_file("stnmfile"), names);
        EXPECT_EQ(read_file("kepfile"), keps);
    }
    Ran edge = run_orbmend({"--update=99-0", "--dry-run", "b.tle"});
    EXPECT_EQ(edge.status, 0) << edge.err;
}

// A bad option shows every form of the command line, not only the screen's.
TEST_F(BatchTypos, BadOptionShowsEveryForm) {
    Ran r = run_orbmend({"--updte", "b.tle"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("orbmend: unrecognized option '--updte'\n", 0), 0u) << r.err;
    for (const char* form : {"orbmend [-x] [bulletin.txt] [stnmfile kepfile]", "orbmend --update[=RANGE]",
                             "orbmend --reload[=RANGE]", "orbmend --list[=RANGE]", "orbmend --help"}) {
        EXPECT_NE(r.err.find(form), std::string::npos) << form << " in\n" << r.err;
    }
    EXPECT_EQ(dir_entries("."), (std::vector<std::string>{"b.tle"}));
}

// --help tells where bulletins come from, and what --update and --list need.
TEST_F(BatchTypos, HelpTellsWhereBulletinsComeFrom) {
    Ran r = run_orbmend({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* text : {"celestrak.org", "TLE and the OMM", "amsat.org", "space-track.org", "crontab line",
                             "--update and --list need the pair", "--reload makes a new one",
                             "orbmend --list[=RANGE] [[bulletin] namefile kepfile]"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    }
}

// Every slot line keeps its columns, whatever the id or the epoch holds: an
// id of no number, one longer than the column, a date that is no date.
TEST_F(BatchTypos, ReportColumnsKeepTheirWidth) {
    files_of_sets(sample, "stnmfile", "kepfile");
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    decode_zn_files("stnmfile", "kepfile", sn, k);
    std::snprintf(sn[1].sid, sizeof sn[1].sid, "%s", "IDSAT08");
    std::snprintf(sn[2].sid, sizeof sn[2].sid, "%s", "ABCDEFGHIJKLMNOPQRS");
    std::snprintf(sn[3].sid, sizeof sn[3].sid, "%s", "");
    k[4].etime = 1e12;
    k[5].etime = -1e12;
    write_names("stnmfile", sn);
    write_keps("kepfile", k);
    write_file("one.tle", tle_text({tle_later(sample[0], 1)}, 0, 1));
    Ran r = run_orbmend({"--update=0-5", "--stale=99999", "one.tle"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = text_lines(body_of(r.out));
    ASSERT_EQ(lines.size(), 7u) << r.out;
    lines.pop_back();  // the summary
    // Where each column begins on the first line, an ordinary one.
    const std::string& first = lines[0];
    const size_t id_col = 2 + 2 + 16 + 2, date_col = id_col + 7 + 2, age_col = date_col + 9 + 2 + 9 + 2,
                 word_col = age_col + 5 + 7;
    ASSERT_EQ(first.substr(word_col), "updated") << first;
    for (size_t n = 1; n < lines.size(); n++) {
        const std::string& l = lines[n];
        SCOPED_TRACE(l);
        EXPECT_EQ(l.substr(word_col), "not found");
        EXPECT_EQ(l.substr(age_col + 5, 6), " days ");
        EXPECT_EQ(l[id_col - 1], ' ');
        EXPECT_EQ(l[date_col - 1], ' ');
        EXPECT_NE(l[date_col], ' ');
    }
    EXPECT_EQ(lines[1].substr(id_col, 7), "IDSAT08");
    EXPECT_NE(lines[2].substr(id_col, 7).find('~'), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3].substr(id_col, 7), "       ");
    EXPECT_EQ(lines[4].substr(date_col, 9), "bad date ");
    EXPECT_EQ(lines[4].substr(age_col, 5), "    ?");
    EXPECT_EQ(lines[5].substr(age_col, 5), "    ?");
}

// RELOAD of 90-99 from two sets leaves Sat02 ... Sat09 in slots 92-99: at
// the next UPDATE they are placeholders still, never "not found".
TEST_F(BatchTypos, PlaceholdersOfOtherSlotNumbersAreNotLookedFor) {
    write_file("two.tle", tle_text(sample, 0, 2));
    Ran reload = run_orbmend({"--reload=90-99", "--stale=99999", "two.tle"});
    ASSERT_EQ(reload.status, 0) << reload.err;
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    decode_zn_files("stnmfile", "kepfile", sn, k);
    EXPECT_TRUE(name_is_placeholder(sn[92], 2));
    EXPECT_TRUE(name_is_placeholder(sn[99], 9));
    Ran update = run_orbmend({"--update=90-99", "--stale=99999", "two.tle"});
    ASSERT_EQ(update.status, 0) << update.err;
    EXPECT_EQ(body_of(update.out), "2 sets read: 0 updated, 2 unchanged, 0 older kept, 0 conflicting, 0 not found\n");
}

}  // namespace
