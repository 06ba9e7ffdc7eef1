// The pick list without a screen: what it keeps of each set of the real
// samples and of an Alpha-5 bulletin, its filter, its picks, and the copy
// that reads the picked sets again from where they begin.
#include "engine/picklist.h"
#include "engine/pickselect.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "commands/bulletin_run.h"
#include "engine/updrun.h"
#include "platform/heap.h"
#include "readers/scratch.h"
#include "readers/textfile.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/formats.h"
#include "support/harness.h"
#include "support/scratch_window.h"
#include "support/slotdata.h"
#include "support/tle_sets.h"

namespace {

scratch rs;

std::string amsat_path() { return std::string(ORBMEND_DATA_DIR) + "/sample-amsat-30.txt"; }
std::string alpha5_path() { return fixture_path("pick-alpha5.tle"); }

// A bulletin file open for reading, closed at the end of the scope.
struct Open {
    FILE* f;
    explicit Open(const std::string& path) : f(std::fopen(path.c_str(), "r")) {}
    ~Open() {
        if (f) std::fclose(f);
    }
};

class PickList : public BulletinTest {
protected:
    // The list of the bulletin at `path` in `type`, for a range of `slots`.
    void read_list(const std::string& path, const bformat* type, int slots = NSLOTS) {
        file.reset(new Open(path));
        ASSERT_NE(file->f, nullptr) << path;
        ASSERT_EQ(picklist_read(pl, runsource{file->f, type, nullptr}, slots, rs), PICK_OK) << path;
    }
    runsource src() const { return runsource{file->f, pl.format, nullptr}; }
    // The names of the rows the filter shows, in order.
    std::vector<std::string> shown_names() const {
        std::vector<std::string> out;
        for (size_t k = 0; k < pl.nshown; k++) out.push_back(pl.rows[pl.shown[k]].name);
        return out;
    }
    picklist pl;
    std::unique_ptr<Open> file;
};

// Every set of the sample, in its order: the name as its name line writes
// it and as a slot receives it, the catalogue number as written, the epoch,
// and the place of line 1.
TEST_F(PickList, KeepsWhatItShowsOfEachNasaSet) {
    read_list(sample_path(), nasa_format());
    ASSERT_EQ(pl.nrows, sample.size());
    EXPECT_EQ(pl.nshown, sample.size());
    const std::string text = read_file(sample_path());
    for (size_t i = 0; i < pl.nrows; i++) {
        SCOPED_TRACE(i);
        const pickrow& r = pl.rows[i];
        EXPECT_EQ(std::string(r.name), sample[i].whole_name);
        char slotname[sizeof sat_name::name];
        pick_slotname(r, slotname);
        EXPECT_EQ(std::string(slotname), sample[i].name);
        EXPECT_EQ(std::string(r.catno), sample[i].sid.substr(0, 5));
        EXPECT_EQ(r.id, std::stol(sample[i].sid.substr(0, 5)));
        EXPECT_TRUE(r.dated);
        EXPECT_NEAR(r.epoch, sample[i].etime, 1e-6);
        ASSERT_GE(r.offset, 0);
        EXPECT_EQ(text.substr(static_cast<size_t>(r.offset), 69), sample[i].line[1]);
        EXPECT_EQ(r.pick, -1);
        EXPECT_EQ(r.slot, -1);
    }
}

// The AMSAT sample holds the first 30 sets of the NASA one; each entry is
// listed from its "Satellite:" line.
TEST_F(PickList, KeepsWhatItShowsOfEachAmsatEntry) {
    read_list(amsat_path(), text_format());
    ASSERT_EQ(pl.nrows, 30u);
    const std::string text = read_file(amsat_path());
    for (size_t i = 0; i < pl.nrows; i++) {
        SCOPED_TRACE(i);
        const pickrow& r = pl.rows[i];
        EXPECT_EQ(std::string(r.name), sample[i].name);
        EXPECT_EQ(std::string(r.catno), sample[i].sid.substr(0, 5));
        EXPECT_TRUE(r.dated);
        EXPECT_NEAR(r.epoch, sample[i].etime, 1e-6);
        EXPECT_EQ(
            text.compare(static_cast<size_t>(r.offset), 11 + sample[i].name.size(), "Satellite: " + sample[i].name), 0);
    }
}

// Alpha-5 numbers keep their text and give their value; "0 " before a name is no part of it.
TEST_F(PickList, AlphaFiveNumbersAsWritten) {
    read_list(alpha5_path(), nasa_format());
    const struct {
        const char* name;
        const char* catno;
        long id;
    } want[] = {{"STARLINK-31001", "A0001", 100001}, {"ONEWEB-0612", "B2345", 112345},
                {"ISS (ZARYA)", "25544", 25544},     {"OBJECT Z", "Z9999", 339999},
                {"VANGUARD 1", "00005", 5},          {"STARLINK-31001", "A0001", 100001},
                {"STARLINK-31002", "A0002", 100002}};
    ASSERT_EQ(pl.nrows, std::size(want));
    for (size_t i = 0; i < pl.nrows; i++) {
        EXPECT_STREQ(pl.rows[i].name, want[i].name) << i;
        EXPECT_STREQ(pl.rows[i].catno, want[i].catno) << i;
        EXPECT_EQ(pl.rows[i].id, want[i].id) << i;
    }
    EXPECT_GT(pl.rows[5].epoch, pl.rows[0].epoch);
}

TEST_F(PickList, FiltersByNameOrNumber) {
    const struct {
        const char* bulletin;
        const char* filter;
        std::vector<std::string> names;
    } cases[] = {
        {"sample", "noaa", {"NOAA 16 [-]", "NOAA 19", "NOAA 1 [-]", "NOAA 6 [P]", "NOAA 5 [-]", "NOAA 18"}},
        {"sample", "NOAA 1", {"NOAA 16 [-]", "NOAA 19", "NOAA 1 [-]", "NOAA 18"}},
        {"sample", "aa 1 ", {"NOAA 1 [-]"}},
        {"sample", "(ao-", {"OSCAR 7 (AO-7)", "FOX-1D (AO-92)"}},
        {"sample", "07530", {"OSCAR 7 (AO-7)"}},
        {"sample", "7530", {"OSCAR 7 (AO-7)"}},
        {"sample", "2554", {}},
        {"sample", "4161", {"FLOCK 2P-1", "FLOCK 2P-8"}},
        {"sample", "-1b", {"ROBUSTA-1B"}},
        {"sample", "zzz", {}},
        {"alpha5", "a000", {"STARLINK-31001", "STARLINK-31001", "STARLINK-31002"}},
        {"alpha5", "A0001", {"STARLINK-31001", "STARLINK-31001"}},
        {"alpha5", "b23", {"ONEWEB-0612"}},
        {"alpha5", "Z9", {"OBJECT Z"}},
        {"alpha5", "5", {"VANGUARD 1"}},
        {"alpha5", "zarya)", {"ISS (ZARYA)"}},
        {"alpha5", "100001", {"STARLINK-31001", "STARLINK-31001"}},
        {"alpha5", "1000", {"STARLINK-31001", "STARLINK-31001", "STARLINK-31002"}},
        {"alpha5", "100003", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bulletin) + " '" + c.filter + "'");
        read_list(std::string(c.bulletin) == "sample" ? sample_path() : alpha5_path(), nasa_format());
        pick_setfilter(pl, c.filter);
        EXPECT_STREQ(pl.filter, c.filter);
        EXPECT_EQ(shown_names(), c.names);
        // Every row the filter leaves out fails it, and the shown ones keep their order.
        for (size_t k = 1; k < pl.nshown; k++) EXPECT_LT(pl.shown[k - 1], pl.shown[k]);
        pick_setfilter(pl, "");
        EXPECT_EQ(pl.nshown, pl.nrows);
    }
}

TEST_F(PickList, FilterIsCutAtItsLongest) {
    read_list(sample_path(), nasa_format());
    const std::string longer(PICK_FILTER_MAX + 5, 'x');
    pick_setfilter(pl, longer.c_str());
    EXPECT_EQ(std::string(pl.filter), longer.substr(0, PICK_FILTER_MAX));
    EXPECT_EQ(pl.nshown, 0u);
}

// Picks keep their order; unpicking moves the later ones up; the range's
// number of slots bounds them.
TEST_F(PickList, PicksInOrderUpToTheRange) {
    read_list(sample_path(), nasa_format(), 3);
    EXPECT_EQ(pick_toggle(pl, 40), PICK_ADDED);
    EXPECT_EQ(pick_toggle(pl, 7), PICK_ADDED);
    EXPECT_EQ(pick_toggle(pl, 99), PICK_ADDED);
    EXPECT_EQ(pick_toggle(pl, 12), PICK_FULL);
    EXPECT_EQ(pl.rows[12].pick, -1);
    EXPECT_EQ(pick_toggle(pl, 40), PICK_REMOVED);
    EXPECT_EQ(pick_toggle(pl, 12), PICK_ADDED);
    ASSERT_EQ(pl.npicks, 3);
    const int order[] = {7, 99, 12};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(pl.picks[k], order[k]);
        EXPECT_EQ(pl.rows[order[k]].pick, k);
    }
    EXPECT_EQ(pl.rows[40].pick, -1);

    read_list(sample_path(), nasa_format(), 0);
    EXPECT_EQ(pick_toggle(pl, 0), PICK_FULL);
    EXPECT_EQ(pl.npicks, 0);
}

// The slot column: the first slot of the working set with the row's number.
TEST_F(PickList, RowsKnowTheSlotThatHoldsTheirObject) {
    read_list(alpha5_path(), nasa_format());
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    clrzn(sn, k, 0, NSLOTS - 1);
    std::snprintf(sn[42].sid, sizeof sn[42].sid, "%s", "A0001 Ele Set 999");
    std::snprintf(sn[17].sid, sizeof sn[17].sid, "%s", "25544");
    std::snprintf(sn[60].sid, sizeof sn[60].sid, "%s", "25544 Ele Set 1");
    std::snprintf(sn[3].sid, sizeof sn[3].sid, "%s", "5");
    picklist_slots(pl, sn);
    const int want[] = {42, -1, 17, -1, 3, 42, -1};
    for (size_t i = 0; i < pl.nrows; i++) EXPECT_EQ(pl.rows[i].slot, want[i]) << i;
}

// A pick read again is the record RELOAD gives the same set, byte for byte;
// it goes into the range's first slots in pick order, and the other slots
// keep what they hold.
TEST_F(PickList, CopiesPicksAsReloadReadsThem) {
    const struct {
        std::string path;
        const bformat* type;
        std::vector<int> picks;
    } cases[] = {
        {sample_path(), nasa_format(), {5, 2, 99, 0}},
        {amsat_path(), text_format(), {29, 3, 17}},
        {alpha5_path(), nasa_format(), {6, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        reset_program_state();
        // RELOAD's read of the same bulletin, from the same scratch tables.
        Open whole(c.path);
        ASSERT_NE(whole.f, nullptr);
        fresh_scratch(rs);
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        rs.igflag = 1;
        ASSERT_GE(reloadread(runsource{whole.f, c.type, nullptr}, rs), 0);
        ScratchWindow reload;
        take_scratch(rs, reload);

        read_list(c.path, c.type);
        for (int row : c.picks) ASSERT_EQ(pick_toggle(pl, row), PICK_ADDED);
        fill_distinct(znsn, znkep, "FILE");
        fresh_scratch(rs);
        ASSERT_EQ(pick_reread(pl, pl.picks, pl.npicks, src(), rs), PICK_OK);
        const int n = pl.npicks;
        const pickdone d = pick_into(20, rs, n);
        EXPECT_EQ(d.lo, 20);
        EXPECT_EQ(d.count, n);
        EXPECT_EQ(sf.chflag, 1);
        EXPECT_EQ(kf.chflag, 1);
        for (int i = 0; i < NSLOTS; i++) {
            SCOPED_TRACE(i);
            if (i >= 20 && i < 20 + n) {
                const int entry = c.picks[static_cast<size_t>(i - 20)];
                uint8_t b[KEP_RECSIZE];
                encode_kepfile(znkep[i], b);
                EXPECT_EQ(std::memcmp(b, reload.kp[entry], sizeof b), 0);
                uint8_t nb[SN_RECSIZE];
                encode_sat_name(znsn[i], nb);
                EXPECT_EQ(std::memcmp(nb, reload.sn[entry], sizeof nb), 0) << sn_name(znsn[i]);
                EXPECT_NE(rs.dataflg[i - 20], 0);
            } else {
                EXPECT_TRUE(name_is(znsn[i], "FILE", i));
                EXPECT_TRUE(kep_is_distinct(znkep[i], i));
            }
        }
        if (c.type == nasa_format() && c.path == sample_path()) {
            for (int i = 0; i < n; i++) EXPECT_TRUE(slot_holds(znsn[20 + i], znkep[20 + i], sample[c.picks[i]]));
        }
        for (int k = n; k < NSLOTS; k++) EXPECT_EQ(rs.dataflg[k], 0) << k;
    }
}

// Keyword bulletins of odd shape: a block that gives no epoch and no element
// is no set; every set listed is read again as listed, ids cut at a header
// as RELOAD cuts them, empty names as the reader leaves them.
TEST_F(PickList, OddKeywordEntriesAreReadAgainAsListed) {
    write_file("odd.txt",
               "Element set:     999\n"
               "Satellite: FLOCK 2P-1\n"
               "Catalog number: 41617\n"
               "Epoch time:      18020.5\n"
               "Satellite:Inclination: 98.7126 deg\n"
               "Catalog number:\n"
               "Element set:     999\n"
               "Satellite: JPSS-1\n"
               "Catalog number: 43013\n"
               "Epoch time:      18020.90595486\n");
    read_list("odd.txt", text_format());
    ASSERT_EQ(pl.nrows, 3u);
    const char* const catnos[] = {"41617", "", "43013"};
    for (size_t i = 0; i < pl.nrows; i++) EXPECT_STREQ(pl.rows[i].catno, catnos[i]) << i;
    EXPECT_STREQ(pl.rows[0].name, "FLOCK 2P-1");
    // A name keyword followed at once by another leaves the name as it was.
    EXPECT_TRUE(pl.rows[1].named);
    EXPECT_STREQ(pl.rows[1].name, "Sat00");
    EXPECT_STREQ(pl.rows[2].name, "JPSS-1");
    EXPECT_TRUE(pl.rows[2].dated);
    const int rows[] = {2, 1, 0};
    fresh_scratch(rs);
    ASSERT_EQ(pick_reread(pl, rows, 3, src(), rs), PICK_OK);
    EXPECT_EQ(sn_name(rs.tznsn[0]), "JPSS-1");
    EXPECT_EQ(sn_sid(rs.tznsn[0]), "43013");
    EXPECT_EQ(sn_sid(rs.tznsn[2]), "41617");
    EXPECT_EQ(sn_name(rs.tznsn[1]), "Sat00");
    EXPECT_EQ(sn_sid(rs.tznsn[1]), "");
    EXPECT_EQ(rs.tznkep[1].inc, 98.7126);
}

// A pick whose object stands in another slot too is counted.
TEST_F(PickList, CountsPicksThatStandInAnotherSlotToo) {
    read_list(alpha5_path(), nasa_format());
    fill_distinct(znsn, znkep, "FILE");
    std::snprintf(znsn[70].sid, sizeof znsn[70].sid, "%s", "25544 Ele Set 999");
    for (int row : {0, 2, 3}) ASSERT_EQ(pick_toggle(pl, row), PICK_ADDED);
    ASSERT_EQ(pick_reread(pl, pl.picks, pl.npicks, src(), rs), PICK_OK);
    const pickdone d = pick_into(10, rs, pl.npicks);
    EXPECT_EQ(d.count, 3);
    // Slot 11 (ISS) is in slot 70 too.
    EXPECT_EQ(d.doubles, 1);
}

// One object is never picked twice: a pick of its other set takes the first
// one's place among the picks, and a full range still takes it. Sets with no
// catalogue number are one object by name.
TEST_F(PickList, AnotherSetOfAPickedObjectTakesItsPlace) {
    read_list(alpha5_path(), nasa_format());
    pl.slots = 3;
    for (int row : {0, 2, 3}) ASSERT_EQ(pick_toggle(pl, row), PICK_ADDED);
    // Rows 0 and 5 are both STARLINK-31001 (A0001).
    ASSERT_EQ(pick_toggle(pl, 5), PICK_SWAPPED);
    ASSERT_EQ(pl.npicks, 3);
    EXPECT_EQ(pl.picks[0], 5);
    EXPECT_EQ(pl.rows[5].pick, 0);
    EXPECT_EQ(pl.rows[0].pick, -1);
    EXPECT_EQ(pick_toggle(pl, 4), PICK_FULL);
    // And back again.
    ASSERT_EQ(pick_toggle(pl, 0), PICK_SWAPPED);
    EXPECT_EQ(pl.picks[0], 0);
    EXPECT_EQ(pl.rows[5].pick, -1);

    pl.rows[1].id = pl.rows[6].id = -1;
    std::snprintf(pl.rows[1].name, sizeof pl.rows[1].name, "%s", "SAME");
    std::snprintf(pl.rows[6].name, sizeof pl.rows[6].name, "%s", "SAME");
    pl.rows[1].named = pl.rows[6].named = true;
    ASSERT_EQ(pick_toggle(pl, 2), PICK_REMOVED);
    ASSERT_EQ(pick_toggle(pl, 1), PICK_ADDED);
    EXPECT_EQ(pick_toggle(pl, 6), PICK_SWAPPED);
    EXPECT_EQ(pl.picks[2], 6);
}

// The bulletin is not the one listed any more: nothing is copied.
TEST_F(PickList, ABulletinChangedSinceItWasListedGivesNothing) {
    write_file("b.tle", tle_text(sample, 0, 20));
    read_list("b.tle", nasa_format());
    ASSERT_EQ(pick_toggle(pl, 3), PICK_ADDED);
    ASSERT_EQ(pick_toggle(pl, 10), PICK_ADDED);
    const struct {
        const char* what;
        std::string text;
    } changes[] = {
        {"sets moved", tle_text(sample, 1, 20)},
        {"cut short", tle_text(sample, 0, 5)},
        {"newer epoch", tle_text(sample, 0, 10) + tle_text({tle_later(sample[10], 1)}, 0, 1) + tle_text(sample, 11, 9)},
        {"emptied", ""},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        write_file("b.tle", c.text);
        std::clearerr(file->f);
        EXPECT_EQ(pick_reread(pl, pl.picks, pl.npicks, src(), rs), PICK_CHANGED);
    }
    write_file("b.tle", tle_text(sample, 0, 20));
    EXPECT_EQ(pick_reread(pl, pl.picks, pl.npicks, src(), rs), PICK_OK);
}

// A pipe cannot be read again from a set's place; a bulletin without a set
// gives the NASA reader's error; memory that runs out gives an empty list.
TEST_F(PickList, BulletinsThatGiveNoList) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string text = tle_text(sample, 0, 3);
    ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fds[1]);
    FILE* p = fdopen(fds[0], "r");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(picklist_read(pl, runsource{p, nasa_format(), nullptr}, NSLOTS, rs), PICK_UNSEEKABLE);
    EXPECT_EQ(pl.nrows, 0u);
    std::fclose(p);

    Open none(fixture_path("nasa-no-set.tle"));
    ASSERT_NE(none.f, nullptr);
    EXPECT_LT(picklist_read(pl, runsource{none.f, nasa_format(), nullptr}, NSLOTS, rs), 0);
    EXPECT_GT(rs.errline, 0);

    for (int allowed : {0, 1, 2}) {
        for (const bformat* type : {nasa_format(), text_format()}) {
            SCOPED_TRACE(std::to_string(allowed) + " " + type->name);
            Open b(type == nasa_format() ? sample_path() : amsat_path());
            heap_fail_after(allowed);
            const int r = picklist_read(pl, runsource{b.f, type, nullptr}, NSLOTS, rs);
            heap_fail_after(-1);
            EXPECT_EQ(r, PICK_NOMEM);
            EXPECT_EQ(pl.nrows, 0u);
            EXPECT_EQ(pl.nshown, 0u);
        }
    }
}

// A stop asked for between windows ends the read.
TEST_F(PickList, StopsWhenAsked) {
    Open b(sample_path());
    EXPECT_EQ(picklist_read(pl, runsource{b.f, nasa_format(), [](void*) { return true; }}, NSLOTS, rs), PICK_QUIT);
    EXPECT_EQ(pl.nrows, 0u);
}

// What a select file wants: its lines but for blank ones and comments, each
// a catalogue number (digits, or Alpha-5 in either case) or else a name.
TEST_F(PickList, SelectFileLines) {
    const std::string longer = "LONG NAME " + std::string(300, 'x');
    write_file("want.txt", "25544\r\n # not a comment\n#comment\n\n \t \n a0001 \nA0001X\n12AB\n1234567890\n" + longer +
                               "\nNOAA 19   \nlast");
    Open f("want.txt");
    selectfile want;
    ASSERT_EQ(select_read(want, f.f), 0);
    const struct {
        const char* text;
        bool number;
        long id;
    } lines[] = {
        {"25544", true, 25544}, {" # not a comment", false, 0}, {" a0001", true, 100001}, {"A0001X", false, 0},
        {"12AB", false, 0},     {"1234567890", false, 0},       {"", false, 0},           {"NOAA 19", false, 0},
        {"last", false, 0}};
    ASSERT_EQ(want.n, std::size(lines));
    for (size_t i = 0; i < want.n; i++) {
        SCOPED_TRACE(i);
        const std::string text = i == 6 ? longer.substr(0, SELECT_TEXT_MAX) : lines[i].text;
        EXPECT_EQ(std::string(want.want[i].text), text);
        EXPECT_EQ(want.want[i].number, lines[i].number);
        if (lines[i].number) {
            EXPECT_EQ(want.want[i].id, lines[i].id);
        }
    }
}

// The newest set of each object; a number finds its object whether written
// in Alpha-5 or in digits (100001 is A0001); a name counts the objects it
// names; an object that an earlier line wants is taken once.
TEST_F(PickList, SelectFindsTheNewestSetOfEachObject) {
    read_list(alpha5_path(), nasa_format());
    write_file("want.txt", "starlink-31001\nA0002\n100001\nISS (ZARYA)    \n25544\nNOTHING\n");
    Open f("want.txt");
    selectfile want;
    ASSERT_EQ(select_read(want, f.f), 0);
    ASSERT_EQ(want.n, 6u);
    selectfound found[6];
    select_match(pl, want, found);
    const struct {
        int row, objects;
        bool again;
    } expect[] = {{5, 1, false}, {6, 0, false}, {5, 0, true}, {2, 1, false}, {2, 0, true}, {-1, 0, false}};
    for (size_t i = 0; i < 6; i++) {
        EXPECT_EQ(found[i].row, expect[i].row) << i;
        EXPECT_EQ(found[i].objects, expect[i].objects) << i;
        EXPECT_EQ(found[i].again, expect[i].again) << i;
    }
}

// Two sets of one object with the same epoch: the first in the bulletin is
// taken, by its number and by its name, wherever the pair stands.
TEST_F(PickList, OfTwoSetsOfOneEpochTheFirstWins) {
    const std::string l1 = nasa_line1(14129);
    std::string l2b = nasa_line2(14129);
    l2b.replace(8, 8, " 26.0000");
    const std::string other = "OTHER\n" + nasa_line1(11111) + nasa_line2(11111);
    for (bool first_at_top : {true, false}) {
        SCOPED_TRACE(first_at_top ? "at the top" : "after another set");
        write_file("b.tle", (first_at_top ? "" : other) + "AO-10\n" + l1 + nasa_line2(14129) + "AO-10\n" + l1 + l2b +
                                (first_at_top ? other : ""));
        read_list("b.tle", nasa_format());
        ASSERT_EQ(pl.nrows, 3u);
        const int first = first_at_top ? 0 : 1;
        ASSERT_EQ(pl.rows[first].epoch, pl.rows[first + 1].epoch);
        write_file("want.txt", "14129\nao-10\n");
        Open f("want.txt");
        selectfile want;
        ASSERT_EQ(select_read(want, f.f), 0);
        selectfound found[2];
        select_match(pl, want, found);
        EXPECT_EQ(found[0].row, first);
        EXPECT_EQ(found[1].row, first);
        EXPECT_TRUE(found[1].again);
    }
}

// A slot keeps 15 characters of a name: a bulletin name whose first 15 end
// in blanks is found by the name without them, as the slot holds it.
TEST_F(PickList, ANameCutToBlanksIsFound) {
    write_file("b.tle", "COSMOS 2432    (71)\n" + nasa_line1(32276) + nasa_line2(32276) + "NOAA 19\n" +
                            nasa_line1(33591) + nasa_line2(33591));
    read_list("b.tle", nasa_format());
    ASSERT_EQ(pl.nrows, 2u);
    write_file("want.txt", "COSMOS 2432\ncosmos 2432    \nnoaa 19\nCOSMOS 2432    (71)\n");
    Open f("want.txt");
    selectfile want;
    ASSERT_EQ(select_read(want, f.f), 0);
    ASSERT_EQ(want.n, 4u);
    selectfound found[4];
    select_match(pl, want, found);
    EXPECT_EQ(found[0].row, 0);
    EXPECT_EQ(found[0].objects, 1);
    EXPECT_FALSE(found[0].again);
    EXPECT_EQ(found[1].row, 0);
    EXPECT_TRUE(found[1].again);
    EXPECT_EQ(found[2].row, 1);
    EXPECT_EQ(found[3].row, 0);
    EXPECT_TRUE(found[3].again);
}

TEST_F(PickList, SummaryOfACopy) {
    const struct {
        pickdone d;
        const char* text;
    } cases[] = {
        {{10, 3, 0}, "3 sets picked into slots 10-12"},
        {{0, 1, 0}, "1 set picked into slot 0"},
        {{40, 2, 1}, "2 sets picked into slots 40-41; 1 also stands in another slot"},
        {{90, 10, 4}, "10 sets picked into slots 90-99; 4 also stand in other slots"},
    };
    for (const auto& c : cases) {
        char out[100];
        EXPECT_EQ(pick_summary(c.d, out, sizeof out), std::strlen(c.text));
        EXPECT_STREQ(out, c.text);
    }
}

}  // namespace
