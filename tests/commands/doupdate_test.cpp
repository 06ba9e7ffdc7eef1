#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commands/bulletin_run.h"
#include "commands/commands.h"
#include "engine/updreport.h"
#include "engine/updwindows.h"
#include "readers/bnotes.h"
#include "readers/rd_list.h"
#include "readers/scratch.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/slotdata.h"

namespace {

// What the commands of these tests leave for the next, and the report of the last run.
session ss;
scratch& rs = ss.work;
UpdReport last_report;

// Slot numbers of the sample's sets that the fixture of newer sets renews:
// each once, FENGYUN 2D (42) twice with one epoch, TERRA (10) under another name.
const int renewed[] = {3, 10, 18, 58, 99};
const int twice = 42;

class Update : public BulletinTest {
protected:
    void SetUp() override {
        BulletinTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        newer = tle_sets(fixture_path("update-newer.tle"));
        ASSERT_EQ(newer.size(), 8u);
    }
    // The tracking files as RELOAD of the sample's first 100 sets leaves them.
    void files_from_sample() { files_from(sample); }
    // The same from another copy of the sample.
    void files_from(const std::vector<TleSet>& sets) {
        for (int i = 0; i < NSLOTS; i++) {
            sat_name& sn = file_sn[i];
            kepfile& k = file_kep[i];
            std::memset(&sn, 0, sizeof sn);
            std::memset(&k, 0, sizeof k);
            clrzn(&sn - i, &k - i, i, i);
            std::snprintf(sn.name, sizeof sn.name, "%s", sets[i].name.c_str());
            std::snprintf(sn.sid, sizeof sn.sid, "%s", sets[i].sid.c_str());
            const TleSet& s = sets[i];
            k.etime = s.etime, k.inc = s.inc, k.raan = s.raan, k.ecc = s.ecc, k.ap = s.ap, k.ma = s.ma;
            k.mm = s.mm, k.decay = s.decay, k.erev = static_cast<int32_t>(s.erev);
        }
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
    }
    void run(const char* range, const std::string& bulletin, char format = '1') {
        write_file("bulletin.txt", bulletin);
        run_command([] { last_report = doupdate(ss); }, range, format);
    }
    int mark_on_screen(int i) { return screen_attr_at(slot_col(i), slot_row(i)); }

    std::vector<TleSet> newer;
    sat_name file_sn[NSLOTS];
    kepfile file_kep[NSLOTS];
};

TEST_F(Update, NewerSetsMarkTheirSlotsAndTheLastPairingEntryWins) {
    files_from_sample();
    run("", read_file(fixture_path("update-newer.tle")));
    for (int i = 0; i < NSLOTS; i++) {
        SCOPED_TRACE(i);
        bool once = std::find(std::begin(renewed), std::end(renewed), i) != std::end(renewed);
        int mark = i == twice ? 143 : once ? 15 : 7;
        EXPECT_EQ(update[i], mark);
        EXPECT_EQ(mark_on_screen(i), mark);
        EXPECT_EQ(screen_text(slot_col(i), slot_row(i), 15).substr(0, sample[i].name.size()), sample[i].name);
        if (mark == 7) {
            EXPECT_TRUE(slot_holds(znsn[i], znkep[i], sample[i]));
        }
    }
    // Fixture order: BRITE-TORONTO, EOS-AM 1 (TERRA's id), IRIDIUM 50, FENGYUN 2D, COSMOS 2516,
    // FENGYUN 2D again, PHOENIX (not in the range), ICECUBE.
    auto renewed_from = [&](int slot, int entry) {
        TleSet want = newer[entry];
        want.name = sample[slot].name;  // names are never copied
        EXPECT_TRUE(slot_holds(znsn[slot], znkep[slot], want)) << slot;
    };
    renewed_from(3, 0);
    renewed_from(10, 1);
    renewed_from(18, 2);
    renewed_from(42, 5);
    renewed_from(58, 4);
    renewed_from(99, 7);
    EXPECT_EQ(sn_name(znsn[10]), "TERRA");
    EXPECT_EQ(sf.chflag, 1);
    EXPECT_EQ(kf.chflag, 1);
    EXPECT_EQ(screen_line(22), "Done...   Any key to continue");

    EXPECT_EQ(run_exit(), 0);
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    read_back(sn, k);
    EXPECT_EQ(0, std::memcmp(sn, znsn, sizeof sn));
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(0, std::memcmp(&k[i], &znkep[i], KO_MTYPE + 2)) << i;
}

TEST_F(Update, EveryWindowOfTheBulletinIsMerged) {
    // 250 sets: the sample, then its first 100 again, one of them renewed.
    std::vector<TleSet> bulletin = sample;
    for (int k = 0; k < 100; k++) bulletin.push_back(sample[k]);
    TleSet renewed_jpss = newer[0];  // any newer set, under JPSS-1's name and id
    renewed_jpss.line[0] = "JPSS-1";
    renewed_jpss.line[1].replace(2, 5, sample[1].line[1].substr(2, 5));
    renewed_jpss.line[2].replace(2, 5, sample[1].line[1].substr(2, 5));
    bulletin[210] = renewed_jpss;
    std::string text = tle_text(bulletin, 0, bulletin.size());
    clrzn(file_sn, file_kep, 0, 99);
    const int from[] = {1, 100, 149, 20};
    for (int s = 0; s < 4; s++)
        std::snprintf(file_sn[s].name, sizeof file_sn[s].name, "%s", sample[from[s]].name.c_str());
    write_names("stnmfile", file_sn);
    write_keps("kepfile", file_kep);
    run("", text);
    // JPSS-1: sets 1 and 151, and the newer set 210 in the third window, which wins.
    EXPECT_EQ(update[0], 15);
    TleSet want = tle_parse({renewed_jpss.line[0], renewed_jpss.line[1], renewed_jpss.line[2]})[0];
    want.name = "JPSS-1";
    EXPECT_TRUE(slot_holds(znsn[0], znkep[0], want));
    EXPECT_EQ(update[1], 15);
    EXPECT_TRUE(slot_holds(znsn[1], znkep[1], sample[100]));
    EXPECT_EQ(update[2], 15);
    EXPECT_TRUE(slot_holds(znsn[2], znkep[2], sample[149]));
    // Set 20 lies in the first and the second window: the same bytes twice, no conflict.
    EXPECT_EQ(update[3], 15);
    for (int i = 4; i < NSLOTS; i++) EXPECT_EQ(update[i], 7) << i;
}

// Two forwarded copies of one bulletin, and a catalogue listed twice: each
// slot is paired with two copies of one set, which agree.
TEST_F(Update, ASetListedTwiceIsNoConflict) {
    files_from(tle_all_later(sample, -1));
    run("", read_file(fixture_path("nasa-forwarded-twice.tle")));
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(update[i], i < 5 ? 15 : 7) << i;
    for (int i = 0; i < 5; i++) EXPECT_TRUE(slot_holds(znsn[i], znkep[i], sample[i])) << i;
    EXPECT_EQ(screen_line(24), "10 sets read: 5 updated, 95 not found, 100 stale");

    sf.chflag = kf.chflag = 0;
    files_from(tle_all_later(sample, -1));
    run("", read_file(sample_path()) + read_file(sample_path()));
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(update[i], 15) << i;
    EXPECT_EQ(screen_line(24), "300 sets read: 100 updated, 100 stale");
}

TEST_F(Update, TextBulletinCopiesOnlyTheFieldsItGives) {
    files_from_sample();
    run("", "Satellite: jpss-1\nMode: B\nFreq: 435.100 MHz\n", '2');
    EXPECT_EQ(update[1], 15);
    EXPECT_STREQ(znkep[1].mode, "B");
    EXPECT_STREQ(znkep[1].freq, "435.100 MHz");
    EXPECT_TRUE(slot_holds(znsn[1], znkep[1], sample[1]));  // elements and id as they were
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(update[i], i == 1 ? 15 : 7) << i;
    EXPECT_EQ(sf.chflag, 1);
}

TEST_F(Update, EmptyBulletinChangesNothing) {
    files_from_sample();
    run("", "");
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(update[i], 7);
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(kf.chflag, 0);
    EXPECT_EQ(0, std::memcmp(znsn, file_sn, sizeof znsn));
}

TEST_F(Update, RangeTextsAndClamping) {
    // A bulletin renewing every slot of the sample once.
    const struct {
        const char* range;
        int lo, hi;
    } cases[] = {{"5", 5, 5}, {"20-10", 10, 20}, {"9-150", 9, 99}, {"0-99i", 0, 99}, {"150", 1, 0}};
    std::string text = tle_text(tle_all_later(sample, 1), 0, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        sf.chflag = kf.chflag = 0;
        files_from_sample();
        rs.igflag = 1;
        run(c.range, text);
        EXPECT_EQ(rs.igflag, 0);
        for (int i = 0; i < NSLOTS; i++) {
            // Each slot pairs with its own set alone, though some names stand
            // for several objects; only the range is looked at.
            bool in = i >= c.lo && i <= c.hi;
            EXPECT_EQ(update[i], in ? 15 : 7) << i;
            EXPECT_EQ(mark_on_screen(i), in ? 15 : 7) << i;
        }
        EXPECT_EQ(sf.chflag, c.lo <= c.hi ? 1 : 0);
    }
}

TEST_F(Update, WithoutTrackingFilesTheRangeIsSeededFromTheBulletin) {
    // Left-overs of an earlier command in the scratch tables must not reach the range.
    for (int i = 0; i < NSLOTS; i++) std::snprintf(rs.tznsn[i].name, sizeof rs.tznsn[i].name, "OLD%02d", i);
    run("", read_file(fixture_path("update-newer.tle")));
    for (int i = 0; i < 8; i++) EXPECT_TRUE(slot_holds(znsn[i], znkep[i], newer[i == 3 ? 5 : i])) << i;
    for (int i = 8; i < NSLOTS; i++) {
        EXPECT_TRUE(name_is_placeholder(znsn[i], i));
        EXPECT_TRUE(kep_is_placeholder(znkep[i], i));
        EXPECT_EQ(update[i], 7);
    }
    // FENGYUN 2D stands twice in the bulletin, two sets of one epoch, so in
    // slots 3 and 5: each pairs with both.
    for (int i = 0; i < 8; i++) EXPECT_EQ(update[i], i == 3 || i == 5 ? 143 : 15) << i;
    EXPECT_EQ(screen_line(24), "8 sets read: 6 updated, 2 conflicting, 8 stale");
    EXPECT_EQ(sf.chflag, 1);
    EXPECT_EQ(kf.chflag, 1);
    EXPECT_EQ(run_exit(), 0);
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    read_back(sn, k);
    EXPECT_EQ(sn_name(sn[0]), "BRITE-TORONTO");
    EXPECT_EQ(0, std::memcmp(sn, znsn, sizeof sn));
}

// A name file one byte short is damaged, not missing: the range is not
// seeded from the bulletin, and the intact Kep file is not written over.
TEST_F(Update, DamagedNameFileStopsTheCommand) {
    files_from_sample();
    write_file("stnmfile", read_file("stnmfile").substr(0, 3599));
    const std::string names = read_file("stnmfile"), keps = read_file("kepfile");
    run("10-20", tle_text(sample, 50, 5));
    EXPECT_EQ(screen_line(9), "Damaged file: stnmfile (3599 bytes, 3600 expected)");
    EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(kf.chflag, 0);
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(znsn[i].name[0], 0) << i;
    EXPECT_EQ(run_exit(), 0);
    EXPECT_EQ(read_file("stnmfile"), names);
    EXPECT_EQ(read_file("kepfile"), keps);
}

TEST_F(Update, ALine2MissingInALaterWindowIsPassedOver) {
    files_from_sample();
    // Line 2 of set 120 (bulletin line 363) missing.
    std::vector<std::string> lines = tle_lines(sample_path());
    lines.erase(lines.begin() + 362);
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    std::string newer_set = tle_text(newer, 0, 1);  // BRITE-TORONTO, slot 3
    run("", newer_set + text);
    // Below the grid no message: the broken set was passed over.
    EXPECT_EQ(screen_line(23).find("Bulletin line"), std::string::npos) << screen_line(23);
    EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
    EXPECT_EQ(update[3], 15);
    EXPECT_EQ(mark_on_screen(3), 15);
    TleSet want = newer[0];  // the sample's own set came later, and is older
    want.name = sample[3].name;
    EXPECT_TRUE(slot_holds(znsn[3], znkep[3], want));
    EXPECT_EQ(last_report.slot[99].pairings, 1);  // its set, in the second window, was read
    EXPECT_EQ(update[99], 7);                     // and held nothing new
    EXPECT_TRUE(slot_holds(znsn[99], znkep[99], sample[99]));
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_EQ(screen_text(slot_col(i), slot_row(i), 15).substr(0, sample[i].name.size()), sample[i].name) << i;
    }
    EXPECT_EQ(sf.chflag, 1);
    // The newer set went first, so every line moved down by 3.
    EXPECT_EQ(rs.notes.skipped, 2);
    EXPECT_EQ(rs.notes.firstskip, 364);
    // The newer set's line 1 carries a made-up checksum. One clause fits the
    // summary row, the other stands above it.
    EXPECT_EQ(rs.notes.badsums, 1);
    EXPECT_EQ(screen_line(24), "150 sets read: 1 updated, 99 unchanged, 100 stale");
    EXPECT_EQ(screen_line(23), "1 bad checksum (at line 2), 2 lines skipped (first at line 364)");
}

TEST_F(Update, ABulletinWithoutASetChangesNothing) {
    files_from_sample();
    run("", read_file(fixture_path("nasa-no-set.tle")));
    EXPECT_EQ(screen_line(23), "Bulletin line 2: line 1 of a set expected");
    // Every line of it passed over, as the summary says; no slot was looked for.
    EXPECT_EQ(screen_line(24), "0 sets read; 4 lines skipped (first at bulletin line 1)");
    EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(update[i], 7);
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(0, std::memcmp(znsn, file_sn, sizeof znsn));
}

// A download cut inside its last set, a web page, a provider's answer: refused
// whole, with the grid as it was and nothing to be written.
TEST_F(Update, ADownloadThatIsNoWholeBulletinChangesNothing) {
    std::vector<TleSet> later = tle_all_later(sample, 1);
    const std::string whole = tle_text(later, 0, 150);
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {whole.substr(0, whole.size() - 13), "bulletin.txt ends inside a set (an incomplete download?)"},
        {whole + later[0].line[0] + "\n" + later[0].line[1] + "\n",
         "bulletin.txt ends inside a set (an incomplete download?)"},
        {"<html><body>Service unavailable</body></html>\n", "bulletin.txt is a web page (HTML), not a bulletin"},
        {"No GP data found\n", "bulletin.txt is the provider's answer, not a bulletin: no set matches the query"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        files_from_sample();
        run("", c.text);
        EXPECT_EQ(screen_line(23), c.message);
        EXPECT_EQ(screen_line(24), "");
        EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
        EXPECT_EQ(sf.chflag, 0);
        EXPECT_EQ(kf.chflag, 0);
        for (int i = 0; i < NSLOTS; i++) {
            EXPECT_EQ(update[i], 7) << i;
            EXPECT_EQ(sn_bytes(znsn[i]), sn_bytes(file_sn[i])) << i;
            EXPECT_EQ(kep_bytes(znkep[i]), kep_bytes(file_kep[i])) << i;
        }
    }
}

// A bulletin that gives not one set (an empty download, blank lines, a
// sparse file of zeros, text that is no TEXT/AMSAT entry) is refused: with
// the Zenora files, and without them, where the range would be seeded.
TEST_F(Update, ABulletinWithoutAnyLineOfASetIsRefused) {
    const struct {
        const char* what;
        std::string text;
        off_t zeros;  // the bulletin is then a sparse file of that many zero bytes
        char format;
    } cases[] = {
        {"empty", "", 0, '1'},
        {"blank lines", "\n  \n\t\r\n\n", 0, '1'},
        {"sparse zeros", "", 1 << 20, '1'},
        {"junk read as TEXT/AMSAT", "x\nno sets today\n", 0, '2'},
        {"a NASA bulletin read as TEXT/AMSAT", tle_text(sample, 0, 3), 0, '2'},
    };
    for (bool files : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (files ? ", with files" : ", no files"));
            reset_program_state();
            unlink("stnmfile");
            unlink("kepfile");
            if (files) files_from_sample();
            const std::string names = files ? read_file("stnmfile") : "";
            write_file("bulletin.txt", c.text);
            if (c.zeros) {
                ASSERT_EQ(truncate("bulletin.txt", c.zeros), 0);
            }
            run_command([] { last_report = doupdate(ss); }, "", c.format);
            EXPECT_EQ(screen_line(23), "No element set in bulletin.txt");
            EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
            EXPECT_EQ(screen_line(24), "");
            EXPECT_EQ(last_report.end, WINDOWS_EMPTY);
            EXPECT_EQ(sf.chflag, 0);
            EXPECT_EQ(kf.chflag, 0);
            for (int i = 0; i < NSLOTS; i++) {
                EXPECT_EQ(update[i], 7) << i;
                if (files) {
                    EXPECT_EQ(sn_bytes(znsn[i]), sn_bytes(file_sn[i])) << i;
                } else {
                    EXPECT_TRUE(name_is_placeholder(znsn[i], i)) << i;
                }
            }
            EXPECT_EQ(run_exit(), 0);
            EXPECT_EQ(file_exists("stnmfile"), files);
            EXPECT_EQ(file_exists("kepfile"), files);
            EXPECT_EQ(files ? read_file("stnmfile") : "", names);
        }
    }
}

// The summary of the last command as a whole line, not fitted to the row.
std::string summary_of_last() {
    char text[200];
    summary_text(last_report, text, sizeof text, 0);
    return text;
}

// After the run, the files on disk are replaced by a marker: the exit
// routine rewrites them only when slots changed. The marker is the test's
// own, not another program's change, so what the run saw is forgotten.
void expect_exit_writes(bool written) {
    write_file("stnmfile", "marker");
    write_file("kepfile", "marker");
    sf.seen = kf.seen = file_seen{};
    EXPECT_EQ(run_exit(), 0);
    EXPECT_EQ(read_file("stnmfile") != "marker", written);
    EXPECT_EQ(read_file("kepfile") != "marker", written);
}

TEST_F(Update, BulletinTheFilesHoldMarksNothingAndWritesNothing) {
    files_from_sample();
    run("", read_file(sample_path()));
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_EQ(update[i], 7) << i;
        EXPECT_EQ(mark_on_screen(i), 7) << i;
        EXPECT_TRUE(slot_holds(znsn[i], znkep[i], sample[i])) << i;
    }
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(kf.chflag, 0);
    // The whole line would not fit the row: the counts of 0 are left out.
    EXPECT_EQ(screen_line(24), "150 sets read: 100 unchanged, 100 stale");
    EXPECT_EQ(summary_of_last(),
              "150 sets read: 0 updated, 100 unchanged, 0 older kept, 0 conflicting, 0 not found, 100 stale");
    for (int c = 1; c <= 80; c++) EXPECT_EQ(screen_attr_at(c, 24), 15) << c;
    expect_exit_writes(false);
}

TEST_F(Update, OlderBulletinIsKeptOutAndSaidSo) {
    // This week's files, last week's bulletin.
    std::vector<TleSet> later = tle_all_later(sample, 7);
    files_from(later);
    run("", read_file(sample_path()));
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_EQ(update[i], 7) << i;
        EXPECT_TRUE(slot_holds(znsn[i], znkep[i], later[i])) << i;
        EXPECT_EQ(last_report.slot[i].outcome, SLOT_OLDER_KEPT) << i;
        EXPECT_EQ(last_report.slot[i].old_epoch, later[i].etime) << i;
    }
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(screen_line(24), "150 sets read: 100 older kept, 100 stale");
    expect_exit_writes(false);

    // Mixed: a few sets newer than the files, the rest older.
    files_from(later);
    std::vector<TleSet> bulletin = sample;
    for (int i : {4, 50, 99}) bulletin[i] = tle_later(sample[i], 8);
    run("", tle_text(bulletin, 0, bulletin.size()));
    for (int i = 0; i < NSLOTS; i++) {
        bool later_set = i == 4 || i == 50 || i == 99;
        EXPECT_EQ(update[i], later_set ? 15 : 7) << i;
        EXPECT_TRUE(slot_holds(znsn[i], znkep[i], later_set ? bulletin[i] : later[i])) << i;
    }
    EXPECT_EQ(screen_line(24), "150 sets read: 3 updated, 97 older kept, 100 stale");
    EXPECT_EQ(sf.chflag, 1);
    expect_exit_writes(true);
}

TEST_F(Update, NasaBulletinReadAsTextMarksNothing) {
    files_from_sample();
    run("", read_file(sample_path()), '2');
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(update[i], 7) << i;
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(kf.chflag, 0);
    // Every line gives a name and nothing else: no element set.
    EXPECT_EQ(screen_line(23), "No element set in bulletin.txt");
    EXPECT_EQ(screen_line(24), "");
}

TEST_F(Update, SeedingKeepsEachObjectOfOneNameInItsOwnSlot) {
    // No files; the sample's first 100 sets hold three objects named SL-8 R/B,
    // and two more follow in the second window.
    run("", read_file(sample_path()));
    int sl8 = 0;
    for (int i = 0; i < NSLOTS; i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(slot_holds(znsn[i], znkep[i], sample[i]));
        EXPECT_EQ(update[i], 15);
        sl8 += sample[i].name == "SL-8 R/B";
    }
    EXPECT_EQ(sl8, 3);
    EXPECT_EQ(screen_line(24), "150 sets read: 100 updated, 100 stale");
    EXPECT_EQ(sf.chflag, 1);
}

TEST_F(Update, TwoLineBulletinAfterItsReloadKeepsEverySatellite) {
    const std::string two_line = std::string(ORBMEND_DATA_DIR) + "/sample-2line-20.tle";
    ASSERT_TRUE(file_exists(two_line));
    write_file("bulletin.txt", read_file(two_line));
    run_command([] { last_report = doreload(ss); }, "");
    sat_name names[NSLOTS];
    kepfile keps[NSLOTS];
    std::memcpy(names, znsn, sizeof names);
    std::memcpy(keps, znkep, sizeof keps);
    for (int i = 0; i < 20; i++) ASSERT_STREQ(znsn[i].name, "?????") << i;
    // And again with newer sets: each slot takes its own.
    run("", read_file(two_line));
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_EQ(update[i], 7) << i;
        EXPECT_EQ(sn_bytes(znsn[i]), sn_bytes(names[i])) << i;
        EXPECT_EQ(kep_bytes(znkep[i]), kep_bytes(keps[i])) << i;
    }
    EXPECT_EQ(screen_line(24), "20 sets read: 20 unchanged, 20 stale");
    std::vector<TleSet> later;
    std::vector<std::string> lines = tle_lines(two_line);
    std::string text;
    for (size_t l = 0; l + 1 < lines.size(); l += 2) {
        TleSet t = tle_later(tle_parse({"", lines[l], lines[l + 1]})[0], 3);
        later.push_back(t);
        text += t.line[1] + "\n" + t.line[2] + "\n";
    }
    run("", text);
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_EQ(update[i], i < 20 ? 15 : 7) << i;
        EXPECT_EQ(sn_bytes(znsn[i]), sn_bytes(names[i])) << i;  // ids as they were: one object a slot
        if (i < 20) {
            EXPECT_EQ(znkep[i].etime, later[i].etime) << i;
            EXPECT_EQ(znkep[i].ma, later[i].ma) << i;
        }
    }
    EXPECT_EQ(screen_line(24), "20 sets read: 20 updated, 20 stale");
}

TEST_F(Update, QuitAskedForEndsTheLoopBetweenWindowsAndKeepsWhatWasMerged) {
    files_from_sample();
    // Three windows, each renewing every slot again.
    std::vector<TleSet> first = tle_all_later(sample, 1);
    std::string text = tle_text(first, 0, 100) + tle_text(tle_all_later(sample, 2), 0, 100) +
                       tle_text(tle_all_later(sample, 3), 0, 100);
    write_file("bulletin.txt", text);
    ScriptConsole con;
    con.type("\r\r1");  // no key for a pause: there is none
    con.on_present = [&](const ScreenModel& m) {
        if (snap_text(m, 1, 22, 11) == "Updating...") con.quit = true;  // SIGTERM, say
    };
    last_report = doupdate(ss);
    EXPECT_TRUE(con.keys.empty());
    EXPECT_NE(screen_line(22), "Done...   Any key to continue");
    for (int i = 0; i < NSLOTS; i++) EXPECT_TRUE(slot_holds(znsn[i], znkep[i], first[i])) << i;
    EXPECT_EQ(last_report.sets, 100);
    EXPECT_EQ(sf.chflag, 1);
    EXPECT_EQ(kf.chflag, 1);
    // The exit routine that follows saves them.
    std::fclose(df.chan);
    df.chan = nullptr;
    EXPECT_EQ(run_exit(), 0);
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    read_back(sn, k);
    for (int i = 0; i < NSLOTS; i++) EXPECT_TRUE(slot_holds(sn[i], k[i], first[i])) << i;
}

TEST_F(Update, Alpha5NumbersPairById) {
    files_from_sample();
    // Slot 5 holds an object numbered past 99999; the bulletin's set of it
    // comes under another name.
    std::snprintf(file_sn[5].sid, sizeof file_sn[5].sid, "%s", "B2345 Ele Set 1");
    write_names("stnmfile", file_sn);
    TleSet s = tle_later(sample[5], 2);
    std::string l1 = s.line[1], l2 = s.line[2];
    l1.replace(2, 5, "B2345");
    l2.replace(2, 5, "B2345");
    run("", "RENAMED\n" + l1 + "\n" + l2 + "\n");
    EXPECT_EQ(update[5], 15);
    EXPECT_EQ(sn_sid(znsn[5]), "B2345" + s.sid.substr(5));
    EXPECT_DOUBLE_EQ(znkep[5].etime, s.etime);
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(update[i], i == 5 ? 15 : 7) << i;
    // The checksums were left as they were: counted, the set read all the same.
    EXPECT_EQ(rs.notes.badsums, 1);
    EXPECT_EQ(rs.notes.firstbad, 2);
}

TEST_F(Update, CancelledChangesNothing) {
    files_from_sample();
    write_file("bulletin.txt", tle_text(sample, 0, 3));
    const struct {
        const char* keys;
        bool opened;
    } cases[] = {{"\b\b\b\b-5\r", false}, {"\x1b", false}, {"\r\x1b", false}, {"\r\r0", true}};
    for (const auto& c : cases) expect_stopped([] { last_report = doupdate(ss); }, c.keys, c.opened);
}

}  // namespace
