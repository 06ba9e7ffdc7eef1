// UPDATE and RELOAD driven through the real binary in tmux, with the real
// sample bulletin, checking the screen and the files written at exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/stat.h>

#include "commands/bulletin_run.h"
#include "e2e/scenario.h"
#include "e2e/tmux.h"
#include "store/records.h"
#include "store/slots.h"
#include "support/harness.h"
#include "support/slotdata.h"
#include "support/tle_sets.h"

namespace {

class UpdateE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(file_exists(sample_path())) << "no sample bulletin at " << sample_path();
        sample = tle_sets(sample_path());
        newer = tle_sets(fixture_path("update-newer.tle"));
        ASSERT_EQ(sample.size(), 150u);
    }
    // Main-menu entry `entry` (1 UPDATE, 2 RELOAD) with `range` typed over the
    // default, the bulletin accepted, NASA format, up to the closing pause.
    void command(e2e::Tmux& t, char entry, const std::string& range) {
        ASSERT_NO_FATAL_FAILURE(start(t, entry, range));
        ASSERT_TRUE(t.wait_for("Done...   Any key to continue")) << t.dump();
    }
    // The same up to the format chosen, the work begun.
    void start(e2e::Tmux& t, char entry, const std::string& range) {
        ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, std::string(1, entry), "Range to ", range));
        ASSERT_TRUE(t.wait_for("file name:")) << t.dump();
        t.key("Enter");
        ASSERT_TRUE(t.wait_for("Select File format or 0 to exit")) << t.dump();
        t.type("1");
    }
    // Ends the pause and the program; the files it wrote are then read back.
    void finish(e2e::Tmux& t) {
        ASSERT_NO_FATAL_FAILURE(e2e::finish(t));
        decode_zn_files(dir.file("stnmfile"), dir.file("kepfile"), sn, k);
    }
    // The 100 grid cells as the pane shows them: names and attributes, read at once.
    struct Grid {
        std::string name[NSLOTS];
        int attr[NSLOTS];
    };
    static Grid grid(e2e::Tmux& t) {
        Grid g;
        std::vector<std::string> rows = t.screen();
        std::vector<std::vector<e2e::StyledCell>> cells = t.styled();
        for (int i = 0; i < NSLOTS; i++) {
            std::string r = rows[slot_row(i) - 1] + std::string(80, ' ');
            g.name[i] = r.substr(slot_col(i) - 1, 15);
            g.name[i].erase(g.name[i].find_last_not_of(' ') + 1);
            g.attr[i] = cells[slot_row(i) - 1][slot_col(i) - 1].pc_attr();
        }
        return g;
    }
    // Names and ids of the sample's sets first .. first+99 in slots 0-99.
    void files_from_sample(int first = 0) {
        sat_name fsn[NSLOTS];
        kepfile fk[NSLOTS];
        clrzn(fsn, fk, 0, NSLOTS - 1);
        for (int i = 0; i < NSLOTS; i++) {
            std::snprintf(fsn[i].name, sizeof fsn[i].name, "%s", sample[first + i].name.c_str());
            std::snprintf(fsn[i].sid, sizeof fsn[i].sid, "%s", sample[first + i].sid.c_str());
        }
        write_names(dir.file("stnmfile").c_str(), fsn);
        write_keps(dir.file("kepfile").c_str(), fk);
    }

    // Tracking files that hold `sets` 0..99 whole, as RELOAD of them leaves them.
    void files_holding(const std::vector<TleSet>& sets) {
        files_of_sets(sets, dir.file("stnmfile"), dir.file("kepfile"));
    }
    // The sample many times over: a bulletin whose UPDATE takes a while.
    void long_bulletin() {
        std::string one = read_file(sample_path());
        std::string text;
        for (int n = 0; n < LONG_REPEATS; n++) text += one;
        write_file(dir.file("bulletin.txt"), text);
    }
    static constexpr int LONG_REPEATS = 2000;
    static constexpr int LONG_WAIT_MS = 60000;

    TempDir dir;
    std::vector<TleSet> sample, newer;
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
};

TEST_F(UpdateE2E, ReloadThenUpdateWithNewerSets) {
    write_file(dir.file("bulletin.txt"), read_file(sample_path()));
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    command(t, '2', "");
    if (HasFatalFailure()) return;
    Grid g = grid(t);
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_EQ(g.name[i], sample[i].name) << i << "\n" << t.dump();
        EXPECT_EQ(g.attr[i], 15) << i;
    }

    // The newer sets: slots 3, 10 (by id), 18, 58 and 99 once, 42 twice.
    write_file(dir.file("bulletin.txt"), read_file(fixture_path("update-newer.tle")));
    t.type("x");
    command(t, '1', "");
    if (HasFatalFailure()) return;
    Grid g2 = grid(t);
    const int once[] = {3, 10, 18, 58, 99};
    for (int i = 0; i < NSLOTS; i++) {
        int mark = i == 42 ? 143 : std::count(std::begin(once), std::end(once), i) ? 15 : 7;
        EXPECT_EQ(g2.attr[i], mark) << i << "\n" << t.dump();
        EXPECT_EQ(g2.name[i], sample[i].name) << i;
    }
    finish(t);
    if (HasFatalFailure()) return;
    for (int i = 0; i < NSLOTS; i++) {
        TleSet want = sample[i];
        int e = i == 3 ? 0 : i == 10 ? 1 : i == 18 ? 2 : i == 42 ? 5 : i == 58 ? 4 : i == 99 ? 7 : -1;
        if (e >= 0) {
            want = newer[e];
            want.name = sample[i].name;
        }
        EXPECT_TRUE(slot_holds(sn[i], k[i], want)) << i;
        EXPECT_TRUE(nasa_rest_is_placeholder(k[i])) << i;
    }
}

TEST_F(UpdateE2E, ReloadFillsSlotsAndTheFilesHoldExactlyThoseSets) {
    write_file(dir.file("bulletin.txt"), read_file(sample_path()));
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    command(t, '2', "0-99i");
    if (HasFatalFailure()) return;
    finish(t);
    if (HasFatalFailure()) return;
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_TRUE(slot_holds(sn[i], k[i], sample[i])) << i;
        EXPECT_TRUE(nasa_rest_is_placeholder(k[i])) << i;
    }
    EXPECT_EQ(sn_sid(sn[0]), "41617 Ele Set 999");
}

TEST_F(UpdateE2E, ReloadOfFewEntriesAndRangeTexts) {
    write_file(dir.file("bulletin.txt"), tle_text(sample, 0, 5));
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    command(t, '2', "10-20");
    if (HasFatalFailure()) return;
    Grid g = grid(t);
    for (int i = 0; i < NSLOTS; i++) {
        char ph[8];
        std::snprintf(ph, sizeof ph, "Sat%02d", i >= 15 && i <= 20 ? i - 10 : i);
        std::string want = i >= 10 && i <= 14 ? sample[i - 10].name : ph;
        EXPECT_EQ(g.name[i], want) << i << "\n" << t.dump();
        EXPECT_EQ(g.attr[i], i >= 10 && i <= 20 ? 15 : 7) << i;
    }

    // UPDATE of the whole sample with the ranges 5, 20-10 and 9-150 over the sample's names.
    ASSERT_NO_FATAL_FAILURE(e2e::finish(t));
    files_from_sample();
    write_file(dir.file("bulletin.txt"), read_file(sample_path()));
    e2e::Tmux u(dir.path());
    ASSERT_TRUE(u.started());
    const struct {
        const char* range;
        int lo, hi;
    } cases[] = {{"5", 5, 5}, {"20-10", 10, 20}, {"9-150", 9, 99}};
    bool renewed[NSLOTS] = {};  // by an earlier UPDATE: the same sets again change nothing
    for (const auto& c : cases) {
        command(u, '1', c.range);
        if (HasFatalFailure()) return;
        Grid h = grid(u);
        for (int i = 0; i < NSLOTS; i++) {
            bool in = i >= c.lo && i <= c.hi;
            EXPECT_EQ(h.attr[i], in && !renewed[i] ? 15 : 7) << c.range << " slot " << i << "\n" << u.dump();
            renewed[i] = renewed[i] || in;
        }
        u.type("x");
    }
}

TEST_F(UpdateE2E, UpdateReadsEveryWindow) {
    // Slot 0 names a satellite of the second window, slot 1 one of the first.
    sat_name fsn[NSLOTS];
    kepfile fk[NSLOTS];
    clrzn(fsn, fk, 0, NSLOTS - 1);
    std::snprintf(fsn[0].name, sizeof fsn[0].name, "%s", sample[120].name.c_str());
    std::snprintf(fsn[1].name, sizeof fsn[1].name, "%s", sample[1].name.c_str());
    write_names(dir.file("stnmfile").c_str(), fsn);
    write_keps(dir.file("kepfile").c_str(), fk);
    write_file(dir.file("bulletin.txt"), read_file(sample_path()));
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    command(t, '1', "");
    if (HasFatalFailure()) return;
    Grid g = grid(t);
    EXPECT_EQ(g.attr[0], 15) << t.dump();
    EXPECT_EQ(g.attr[1], 15);
    EXPECT_EQ(g.attr[2], 7);
    finish(t);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(slot_holds(sn[0], k[0], sample[120]));
    EXPECT_TRUE(slot_holds(sn[1], k[1], sample[1]));
    EXPECT_TRUE(name_is_placeholder(sn[2], 2));
}

TEST_F(UpdateE2E, UpdateWithoutTrackingFilesSeedsTheRangeFromTheBulletin) {
    write_file(dir.file("bulletin.txt"), read_file(fixture_path("update-newer.tle")));
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    command(t, '1', "");
    if (HasFatalFailure()) return;
    Grid g = grid(t);
    for (int i = 0; i < 8; i++) EXPECT_EQ(g.name[i], newer[i].name) << i << "\n" << t.dump();
    EXPECT_EQ(g.name[8], "Sat08");
    finish(t);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 8; i++) EXPECT_TRUE(slot_holds(sn[i], k[i], newer[i == 3 ? 5 : i])) << i;
    for (int i = 8; i < NSLOTS; i++) EXPECT_TRUE(name_is_placeholder(sn[i], i));
}

TEST_F(UpdateE2E, ALine2MissingIsPassedOverAndLaterSetsStayInStep) {
    // Slots 0-99 named after sets 50-149: slot 70 after set 120, whose line 2
    // (line 363) is missing; set 130 has a damaged digit in its line 2 (line
    // 392 now).
    files_from_sample(50);
    std::vector<std::string> lines = tle_lines(sample_path());
    lines.erase(lines.begin() + 362);
    lines[391][12] = lines[391][12] == '9' ? '0' : static_cast<char>(lines[391][12] + 1);
    const TleSet damaged = tle_parse({lines[389], lines[390], lines[391]})[0];
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    write_file(dir.file("bulletin.txt"), text);
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    command(t, '1', "");
    if (HasFatalFailure()) return;
    Grid g = grid(t);
    // The summary counts the lines passed over and the set with the bad
    // checksum; the clause that the row has no room for stands above it.
    EXPECT_EQ(t.row(24), "149 sets read: 99 updated, 1 not found, 100 stale") << t.dump();
    EXPECT_EQ(t.row(23), "1 bad checksum (at line 392), 2 lines skipped (first at line 361)") << t.dump();
    finish(t);
    if (HasFatalFailure()) return;
    // Every slot takes its own set, also after the broken one; set 120's slot
    // pairs with nothing.
    for (int i = 0; i < NSLOTS; i++) {
        if (i == 70) {
            EXPECT_EQ(g.attr[i], 7);
            EXPECT_TRUE(kep_is_placeholder(k[i], i));
            continue;
        }
        EXPECT_EQ(g.attr[i], 15) << i;
        TleSet want = i == 80 ? damaged : sample[50 + i];
        want.name.erase(want.name.find_last_not_of(' ') + 1);  // the merge strips the slot's name
        EXPECT_TRUE(slot_holds(sn[i], k[i], want)) << i;
    }
}

TEST_F(UpdateE2E, TwoLineReloadThenUpdateKeepsEverySatelliteInItsSlot) {
    const std::string two_line = std::string(ORBMEND_DATA_DIR) + "/sample-2line-20.tle";
    std::vector<std::string> lines = tle_lines(two_line);
    ASSERT_EQ(lines.size(), 40u);
    write_file(dir.file("bulletin.txt"), read_file(two_line));
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    command(t, '2', "");
    if (HasFatalFailure()) return;
    EXPECT_EQ(t.row(24), "20 sets read into slots 0-19; slots 20-99 now hold placeholders") << t.dump();
    EXPECT_TRUE(t.attr_run(1, 24, 20, 15));
    Grid g = grid(t);
    for (int i = 0; i < 20; i++) EXPECT_EQ(g.name[i], "?????") << i;

    // The same bulletin again: every slot pairs with its own set, which it already holds.
    t.type("x");
    command(t, '1', "");
    if (HasFatalFailure()) return;
    g = grid(t);
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(g.attr[i], 7) << i << "\n" << t.dump();
    EXPECT_EQ(t.row(24), "20 sets read: 20 unchanged, 20 stale");

    // A later copy: each slot takes its own newer set.
    std::vector<TleSet> later;
    std::string text;
    for (size_t l = 0; l < lines.size(); l += 2) {
        later.push_back(tle_later(tle_parse({"", lines[l], lines[l + 1]})[0], 2));
        text += later.back().line[1] + "\n" + later.back().line[2] + "\n";
    }
    write_file(dir.file("bulletin.txt"), text);
    t.type("x");
    command(t, '1', "");
    if (HasFatalFailure()) return;
    g = grid(t);
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(g.attr[i], i < 20 ? 15 : 7) << i << "\n" << t.dump();
    EXPECT_EQ(t.row(24), "20 sets read: 20 updated, 20 stale");
    finish(t);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 20; i++) {
        TleSet want = later[i];
        want.name = "?????";
        EXPECT_TRUE(slot_holds(sn[i], k[i], want)) << i;
    }
    for (int i = 20; i < NSLOTS; i++) EXPECT_TRUE(name_is_placeholder(sn[i], i));
}

TEST_F(UpdateE2E, SeedingKeepsTheCatalogueNumberOfEachObjectOfOneName) {
    // No tracking files; the sample names five objects SL-8 R/B, three in its first 100 sets.
    write_file(dir.file("bulletin.txt"), read_file(sample_path()));
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    command(t, '1', "");
    if (HasFatalFailure()) return;
    EXPECT_EQ(t.row(24), "150 sets read: 100 updated, 100 stale") << t.dump();
    Grid g = grid(t);
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_EQ(g.name[i], sample[i].name) << i;
        EXPECT_EQ(g.attr[i], 15) << i;
    }
    finish(t);
    if (HasFatalFailure()) return;
    std::vector<std::string> sl8;
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_TRUE(slot_holds(sn[i], k[i], sample[i])) << i;
        if (sample[i].name == "SL-8 R/B") sl8.push_back(sn_sid(sn[i]).substr(0, 5));
    }
    EXPECT_EQ(sl8, (std::vector<std::string>{"03230", "21088", "11574"}));
}

TEST_F(UpdateE2E, OlderBulletinChangesNothingAndNothingIsWritten) {
    std::vector<TleSet> this_week = tle_all_later(sample, 7);
    files_holding(this_week);
    struct stat before_sn, before_k;
    ASSERT_EQ(stat(dir.file("stnmfile").c_str(), &before_sn), 0);
    ASSERT_EQ(stat(dir.file("kepfile").c_str(), &before_k), 0);
    std::string names = read_file(dir.file("stnmfile"));
    std::string keps = read_file(dir.file("kepfile"));
    write_file(dir.file("bulletin.txt"), read_file(sample_path()));  // last week's
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    command(t, '1', "");
    if (HasFatalFailure()) return;
    EXPECT_EQ(t.row(24), "150 sets read: 100 older kept, 100 stale") << t.dump();
    Grid g = grid(t);
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(g.attr[i], 7) << i;
    ASSERT_NO_FATAL_FAILURE(e2e::end_pause(t));
    EXPECT_TRUE(t.attr_run(1, 2, 30, 7)) << "the name file is marked changed\n" << t.dump();
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
    struct stat after_sn, after_k;
    ASSERT_EQ(stat(dir.file("stnmfile").c_str(), &after_sn), 0);
    ASSERT_EQ(stat(dir.file("kepfile").c_str(), &after_k), 0);
    EXPECT_EQ(after_sn.st_ino, before_sn.st_ino);
    EXPECT_EQ(after_k.st_ino, before_k.st_ino);
    EXPECT_EQ(after_sn.st_mtim.tv_nsec, before_sn.st_mtim.tv_nsec);
    EXPECT_EQ(read_file(dir.file("stnmfile")), names);
    EXPECT_EQ(read_file(dir.file("kepfile")), keps);
}

TEST_F(UpdateE2E, LongUpdateShowsItsWorkAndItsResultWaitsForAKey) {
    files_from_sample();
    long_bulletin();
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    start(t, '1', "");
    if (HasFatalFailure()) return;
    // The status word and the grid before the work, while the work runs.
    ASSERT_TRUE(t.wait_for_row(22, "Updating...")) << t.dump();
    EXPECT_EQ(t.row(1).substr(0, sample[0].name.size()), sample[0].name) << t.dump();
    EXPECT_TRUE(t.attr_run(1, 1, 15, 7));
    EXPECT_EQ(t.row(24), "");
    t.type("x");  // typed while it works: the pause must not take it
    ASSERT_TRUE(t.wait_for_row(22, "Done...   Any key to continue", LONG_WAIT_MS)) << t.dump();
    // Every set stands many times over: each slot pairs with all its copies,
    // which agree, so none conflicts. The first copy brings the bytes after
    // the id's text that the bulletin's reader leaves, which the test's
    // files do not hold: updated.
    EXPECT_EQ(t.row(24), std::to_string(150 * LONG_REPEATS) + " sets read: 100 updated, 100 stale") << t.dump();
    // The pause takes a key typed now; had it taken the x, this 6 would open
    // CLEAR from the main menu and the 0 below would not end the program.
    t.type("6");
    ASSERT_TRUE(t.wait_for_row(22, e2e::MAIN_PROMPT)) << t.dump();
    ASSERT_TRUE(t.wait_keys_read()) << t.dump();
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
}

TEST_F(UpdateE2E, TermDuringALongUpdateSavesWhatWasMerged) {
    files_from_sample();
    long_bulletin();
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    start(t, '1', "");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(t.wait_for_row(22, "Updating...")) << t.dump();
    ASSERT_EQ(kill(t.program_pid(), SIGTERM), 0);
    ASSERT_TRUE(t.wait_exit(LONG_WAIT_MS)) << t.dump();
    EXPECT_EQ(t.exit_status(), 0);
    decode_zn_files(dir.file("stnmfile"), dir.file("kepfile"), sn, k);
    for (int i = 0; i < NSLOTS; i++) EXPECT_TRUE(slot_holds(sn[i], k[i], sample[i])) << i;
}

TEST_F(UpdateE2E, BulletinWithoutASetIsTold) {
    files_from_sample();
    write_file(dir.file("bulletin.txt"), read_file(fixture_path("nasa-no-set.tle")));
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    command(t, '1', "");
    if (HasFatalFailure()) return;
    EXPECT_EQ(t.row(23), "Bulletin line 2: line 1 of a set expected") << t.dump();
    Grid g = grid(t);
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(g.attr[i], 7) << i;
    ASSERT_NO_FATAL_FAILURE(e2e::finish(t));
}

// Renumbered copies of sample sets first .. first+n-1: Alpha-5 numbers
// A0000, A0001, ..., checksums put right, each set under `name` and its number.
std::string alpha5_sets(const std::vector<TleSet>& sets, int first, int n, const char* name) {
    std::string text;
    for (int k = 0; k < n; k++) {
        char cat[8];
        std::snprintf(cat, sizeof cat, "A%04d", k % 10000);
        text += name[0] ? name + std::to_string(k) + "\n" : sets[first + k].line[0] + "\n";
        for (int l = 1; l < 3; l++) text += tle_checked(std::string(sets[first + k].line[l]).replace(2, 5, cat)) + "\n";
    }
    return text;
}

TEST_F(UpdateE2E, Alpha5NumbersPairById) {
    // RELOAD of ten sets numbered A0000 to A0009 into slots 0-9 ...
    write_file(dir.file("bulletin.txt"), alpha5_sets(sample, 0, 10, ""));
    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    command(t, '2', "0-9");
    if (HasFatalFailure()) return;
    // ... then UPDATE from later sets under those numbers and other names.
    std::vector<TleSet> later = tle_all_later(sample, 3);
    write_file(dir.file("bulletin.txt"), alpha5_sets(later, 0, 10, "RENAMED "));
    t.type("x");
    command(t, '1', "");
    if (HasFatalFailure()) return;
    EXPECT_EQ(t.row(24), "10 sets read: 10 updated, 10 stale") << t.dump();
    Grid g = grid(t);
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_EQ(g.attr[i], i < 10 ? 15 : 7) << i << "\n" << t.dump();
        EXPECT_EQ(g.name[i], i < 10 ? sample[i].name : "Sat" + std::to_string(i)) << i;
    }
    finish(t);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 10; i++) {
        TleSet want = later[i];
        want.name = sample[i].name;
        char sid[24];
        std::snprintf(sid, sizeof sid, "A%04d", i);
        want.sid = sid + want.sid.substr(5);
        EXPECT_TRUE(slot_holds(sn[i], k[i], want)) << i;
    }
}

TEST_F(UpdateE2E, FormatMenuOpensOnTheFormatTheBulletinShows) {
    // "NASA FORMAT" at column 34 of row 11, "TEXT/AMSAT FORMAT" at column 31 of row 12.
    const struct {
        const char* file;
        bool nasa;
        const char* first_name;
    } cases[] = {
        {"sample-150.tle", true, "FLOCK 2P-1"},
        {"sample-2line-20.tle", true, "?????"},
        {"sample-amsat-30.txt", false, "FLOCK 2P-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        for (char entry : {'2', '1'}) {
            TempDir run;
            write_file(run.file("bulletin.txt"), read_file(std::string(ORBMEND_DATA_DIR) + "/" + c.file));
            e2e::Tmux t(run.path());
            ASSERT_TRUE(t.started());
            ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, std::string(1, entry), "Range to "));
            ASSERT_TRUE(t.wait_for("file name:")) << t.dump();
            t.key("Enter");
            ASSERT_TRUE(t.wait_for("Select File format or 0 to exit")) << t.dump();
            EXPECT_TRUE(t.wait_attr(34, 11, 11, c.nasa ? 112 : 7)) << t.dump();
            EXPECT_TRUE(t.wait_attr(31, 12, 17, c.nasa ? 7 : 112)) << t.dump();
            // Enter takes the reader of the item highlighted.
            t.key("Enter");
            ASSERT_TRUE(t.wait_for("Done...   Any key to continue")) << t.dump();
            Grid g = grid(t);
            EXPECT_EQ(g.name[0], c.first_name) << t.dump();
            EXPECT_NE(g.attr[0], 7) << t.dump();
            ASSERT_NO_FATAL_FAILURE(e2e::finish(t));
        }
    }
}

}  // namespace
