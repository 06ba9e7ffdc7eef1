// PICK on the scripted console: the range prompt, the bulletin and its
// format, then the keys of the pick list, the copy at F10 and the grid after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands/bulletin_run.h"
#include "commands/commands.h"
#include "commands/pickview.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "readers/scratch.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/harness.h"
#include "support/screen_file.h"
#include "support/script_console.h"
#include "support/slotdata.h"
#include "support/tle_sets.h"

namespace {

session ss;

constexpr int CTRL_U = 21;
constexpr int LIST_TOP = 4;  // the first row of the list
constexpr int LIST_ROWS = 18;

sat_name file_sn[NSLOTS];
kepfile file_kep[NSLOTS];

// Seconds since 1970 of a day number (4749.0 is 1970-01-01 00:00).
int64_t unix_of(double day) { return static_cast<int64_t>((day - 4749.0) * 86400.0 + 0.5); }

class Pick : public BulletinTest {
protected:
    void SetUp() override {
        BulletinTest::SetUp();
        // 2018-02-25 18:00 UTC: the ages on the screen do not depend on the day the tests run.
        clock_set_fixed(unix_of(22336.75));
        fill_distinct(file_sn, file_kep, "FILE");
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
        write_file("bulletin.txt", read_file(sample_path()));
    }
    void TearDown() override {
        if (df.chan) std::fclose(df.chan);
        df.chan = nullptr;
    }
    // The keys up to the list: the range typed over the default (empty: the
    // default kept), the bulletin name accepted, the format.
    void open_list(const char* range, char format = '1') {
        if (*range) con.type("\b\b\b\b").type(range);
        con.type("\r").type("\r").key(format);
    }
    // The screen as it stood when the next key to be queued is read.
    size_t here() const { return con.keys.size(); }
    const ScreenModel& at(size_t k) const { return con.snaps.at(k); }
    // The row of the list in inverse, 0 when none.
    static int highlighted(const ScreenModel& m) {
        for (int r = LIST_TOP; r < LIST_TOP + LIST_ROWS; r++) {
            if (m.cells[r - 1][2].attr == 112) return r;
        }
        return 0;
    }
    // The name on a row of the list, the slot that holds its object, the slot it goes to.
    static std::string field(const ScreenModel& m, int col, int row, int len) {
        std::string n = snap_text(m, col, row, len);
        n.erase(0, n.find_first_not_of(' ') == std::string::npos ? n.size() : n.find_first_not_of(' '));
        n.erase(n.find_last_not_of(' ') + 1);
        return n;
    }
    static std::string name_on(const ScreenModel& m, int row) { return field(m, 3, row, 24); }
    static std::string in_slot(const ScreenModel& m, int row) { return field(m, 61, row, 7); }
    static std::string picked_to(const ScreenModel& m, int row) { return field(m, 70, row, 9); }
    void expect_untouched() {
        EXPECT_EQ(sf.chflag, 0);
        EXPECT_EQ(kf.chflag, 0);
        for (int i = 0; i < NSLOTS; i++) {
            EXPECT_TRUE(name_is(znsn[i], "FILE", i));
            EXPECT_TRUE(kep_is_distinct(znkep[i], i));
        }
    }
    ScriptConsole con;
};

// Three sets found by name and number, picked, copied at F10 into the
// range's first slots; the range's other slots and the rest keep theirs.
TEST_F(Pick, PicksByFilterAndCopiesAtF10) {
    open_list("10-19");
    con.type("noaa");
    const size_t filtered = here();
    con.key(K_ENTER).ext(SC_DOWN).key(K_ENTER).key(CTRL_U).type("0753");
    const size_t numbered = here();
    con.key(K_ENTER);
    const size_t before_copy = here();
    con.ext(SC_F10);
    const size_t pause = here();
    con.type(" ");
    EXPECT_EQ(dopick(ss), 3);
    EXPECT_TRUE(con.keys.empty());

    const ScreenModel& f = at(filtered);
    EXPECT_EQ(snap_line(f, 2).substr(0, 12), "Filter: noaa");
    EXPECT_NE(snap_line(f, 2).find("6 of 150 shown"), std::string::npos) << snap_line(f, 2);
    EXPECT_EQ(name_on(f, LIST_TOP), "NOAA 16 [-]");
    EXPECT_EQ(highlighted(f), LIST_TOP);
    EXPECT_EQ(name_on(at(numbered), LIST_TOP), "OSCAR 7 (AO-7)");
    EXPECT_EQ(snap_line(at(numbered), LIST_TOP + 1), "");

    const ScreenModel& l = at(before_copy);
    EXPECT_EQ(snap_line(l, 22), "Picks: 3 of 10 slots: NOAA 16 [-], NOAA 19, OSCAR 7 (AO-7)");
    EXPECT_EQ(snap_text(l, 1, LIST_TOP, 1), "*");
    EXPECT_EQ(picked_to(l, LIST_TOP), "12");
    EXPECT_EQ(snap_line(l, 1).rfind("PICK into slots 10-19 from bulletin.txt: 150 sets", 0), 0u);

    for (int i = 0; i < NSLOTS; i++) {
        SCOPED_TRACE(i);
        const int k = i == 10 ? 8 : i == 11 ? 25 : i == 12 ? 89 : -1;
        if (k >= 0) {
            EXPECT_TRUE(slot_holds(znsn[i], znkep[i], sample[k]));
            EXPECT_TRUE(nasa_rest_is_placeholder(znkep[i]));
        } else {
            EXPECT_TRUE(name_is(znsn[i], "FILE", i));
            EXPECT_TRUE(kep_is_distinct(znkep[i], i));
        }
        EXPECT_EQ(at(pause).cells[slot_row(i) - 1][slot_col(i) - 1].attr, k >= 0 ? 15 : 7);
    }
    EXPECT_EQ(snap_line(at(pause), 22), "Done...   Any key to continue");
    EXPECT_EQ(snap_line(at(pause), 24), "3 sets picked into slots 10-12");
    EXPECT_EQ(sf.chflag, 1);
    EXPECT_EQ(kf.chflag, 1);
    EXPECT_EQ(con.bells, 0);

    EXPECT_EQ(run_exit(), 0);
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    read_back(sn, k);
    EXPECT_EQ(names_bytes(sn), names_bytes(znsn));
    EXPECT_EQ(keps_bytes(k), keps_bytes(znkep));
}

// Up, Down, PgUp, PgDn, Home and End move the highlight over the 150 sets,
// 18 rows a page; at either end they change nothing and ring nothing.
TEST_F(Pick, KeysMoveTheHighlight) {
    open_list("");
    const struct {
        int scan;
        int set;  // the set highlighted afterwards
        int row;  // and its row
    } steps[] = {
        {SC_DOWN, 1, 5},    {SC_UP, 0, 4},     {SC_UP, 0, 4},      {SC_PGDN, 18, 4},   {SC_PGDN, 36, 4},
        {SC_PGUP, 18, 4},   {SC_END, 149, 21}, {SC_DOWN, 149, 21}, {SC_PGDN, 149, 21}, {SC_UP, 148, 20},
        {SC_PGUP, 130, 20}, {SC_HOME, 0, 4},   {SC_PGUP, 0, 4},
    };
    std::vector<size_t> marks;
    for (const auto& s : steps) {
        con.ext(s.scan);
        marks.push_back(here());
    }
    con.key(K_ESC);
    EXPECT_EQ(dopick(ss), 0);
    for (size_t n = 0; n < std::size(steps); n++) {
        SCOPED_TRACE(n);
        const ScreenModel& m = at(marks[n]);
        EXPECT_EQ(highlighted(m), steps[n].row);
        EXPECT_EQ(name_on(m, steps[n].row), sample[static_cast<size_t>(steps[n].set)].whole_name);
    }
    EXPECT_EQ(con.bells, 0);
    expect_untouched();
}

// The filter takes every printable character, blanks too; Backspace takes
// one away, Ctrl-U all; the highlight stays on its set while the set shows.
TEST_F(Pick, FilterKeys) {
    open_list("");
    for (int n = 0; n < 10; n++) con.ext(SC_DOWN);  // TERRA
    con.type("r");
    const size_t r = here();
    con.type("a x");
    const size_t none = here();
    con.key(K_BS).key(K_DEL127);
    const size_t back = here();
    con.key(CTRL_U);
    const size_t cleared = here();
    con.key(K_ESC);
    EXPECT_EQ(dopick(ss), 0);
    // BRITE-TORONTO, IRIDIUM 73 [-] and GSAT0104 (PRN E20) come before it.
    EXPECT_EQ(highlighted(at(r)), LIST_TOP + 3);
    EXPECT_EQ(name_on(at(r), LIST_TOP + 3), "TERRA");
    EXPECT_EQ(snap_line(at(none), 2).substr(0, 13), "Filter: ra x ");
    EXPECT_EQ(snap_line(at(none), LIST_TOP), "No set matches the filter.");
    EXPECT_EQ(highlighted(at(none)), 0);
    EXPECT_EQ(snap_line(at(back), 2).substr(0, 11), "Filter: ra ");
    EXPECT_EQ(highlighted(at(back)), LIST_TOP);
    EXPECT_EQ(name_on(at(back), LIST_TOP), "TERRA");
    EXPECT_EQ(highlighted(at(cleared)), LIST_TOP + 10);
    EXPECT_EQ(name_on(at(cleared), LIST_TOP + 10), "TERRA");
    EXPECT_EQ(con.bells, 0);
    // The cursor stands where the filter's next character goes.
    EXPECT_EQ(at(back).cx, 11);
    EXPECT_EQ(at(back).cy, 2);
    EXPECT_EQ(at(back).cursor, CURSOR_NORMAL);
}

// Keys that mean nothing ring the bell; those that cannot act say why.
TEST_F(Pick, KeysThatCannotActRingAndSayWhy) {
    const struct {
        const char* what;
        const char* range;
        std::vector<int> keys;  // before the last one, which is checked
        int bells;
        const char* note;  // row 23 afterwards
    } cases[] = {
        {"Backspace on an empty filter", "", {K_BS}, 1, ""},
        {"F10 before any pick", "", {0, SC_F10}, 1, "Nothing picked yet: Enter picks the highlighted set"},
        {"Enter on an empty list", "", {'z', 'z', 'z', K_ENTER}, 1, "No set to pick here"},
        {"a third pick for two slots",
         "5-6",
         {K_ENTER, 0, SC_DOWN, K_ENTER, 0, SC_DOWN, K_ENTER},
         1,
         "All 2 slots of the range are picked: Enter on a picked set unpicks it"},
        {"a range of no slot", "150", {K_ENTER}, 1, "The range holds no slot: nothing can be picked"},
        {"Ins, Del, F2, a key outside ASCII", "", {0, SC_INS, 0, SC_DEL, 0, SC_F1 + 1, 0xE9}, 4, ""},
        {"a filter too long", "", std::vector<int>(25, 'x'), 1, "The filter takes at most 24 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptConsole local;
        if (*c.range) local.type("\b\b\b\b").type(c.range);
        local.type("\r\r1");
        for (int k : c.keys) local.key(k);
        const size_t last = local.keys.size();
        local.key(K_ESC);
        // Picks made: Esc asks before it drops them.
        if (c.note[0] == 'A') local.type("y");
        EXPECT_EQ(dopick(ss), 0);
        std::fclose(df.chan);
        df.chan = nullptr;
        EXPECT_EQ(local.bells, c.bells);
        EXPECT_EQ(snap_line(local.snaps.at(last), 23), c.note);
        // The next key clears the note.
        EXPECT_TRUE(local.keys.empty());
    }
    expect_untouched();
}

// Enter on a picked set unpicks it; the later picks move up a slot.
TEST_F(Pick, EnterUnpicks) {
    open_list("40-49");
    con.key(K_ENTER).ext(SC_DOWN).key(K_ENTER).ext(SC_DOWN).key(K_ENTER).ext(SC_HOME).key(K_ENTER);
    const size_t after = here();
    con.ext(SC_F10).type(" ");
    EXPECT_EQ(dopick(ss), 2);
    const ScreenModel& m = at(after);
    EXPECT_EQ(snap_line(m, 22), "Picks: 2 of 10 slots: " + sample[1].name + ", " + sample[2].name);
    EXPECT_EQ(snap_text(m, 1, LIST_TOP, 1), " ");
    EXPECT_EQ(m.cells[LIST_TOP][5].attr, 15);  // picked, not highlighted: bright
    EXPECT_EQ(picked_to(m, LIST_TOP), "");
    EXPECT_EQ(picked_to(m, LIST_TOP + 1), "40");
    EXPECT_EQ(picked_to(m, LIST_TOP + 2), "41");
    EXPECT_TRUE(slot_holds(znsn[40], znkep[40], sample[1]));
    EXPECT_TRUE(slot_holds(znsn[41], znkep[41], sample[2]));
    EXPECT_TRUE(name_is(znsn[42], "FILE", 42));
}

// Picks that do not fit their row end it with "...".
TEST_F(Pick, ManyPicksEndTheirRowWithDots) {
    open_list("");
    for (int n = 0; n < 12; n++) con.key(K_ENTER).ext(SC_DOWN);
    const size_t after = here();
    con.key(K_ESC).type("y");
    EXPECT_EQ(dopick(ss), 0);
    const std::string row = snap_line(at(after), 22);
    ASSERT_EQ(row.size(), 80u) << row;
    EXPECT_EQ(row.rfind("Picks: 12 of 100 slots: " + sample[0].name + ", " + sample[1].name + ", ", 0), 0u) << row;
    EXPECT_EQ(row.substr(77), "...");
}

// Esc leaves at once, before or after picks: nothing changes, no pause.
// A bulletin without a set is refused as UPDATE and RELOAD refuse it: no list opens.
TEST_F(Pick, ABulletinWithoutASetIsRefused) {
    for (const char* text : {"", "\n\n   \n", "no sets here\nnor here\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        write_file("bulletin.txt", text);
        open_list("", '2');
        con.type(" ");
        EXPECT_EQ(dopick(ss), 0);
        EXPECT_TRUE(con.keys.empty());
        EXPECT_EQ(screen_line(23), "No element set in bulletin.txt");
        EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
        expect_untouched();
        if (df.chan) std::fclose(df.chan);
        df.chan = nullptr;
    }
}

// A download cut inside its last set, or a web page, gives no list.
TEST_F(Pick, ADownloadThatIsNoWholeBulletinGivesNoList) {
    const std::string text = tle_text(sample, 0, 20);
    const struct {
        std::string bulletin;
        const char* message;
    } cases[] = {
        {text.substr(0, text.size() - 30), "bulletin.txt ends inside a set (an incomplete download?)"},
        {"<!doctype html>\n<html></html>\n", "bulletin.txt is a web page (HTML), not a bulletin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        write_file("bulletin.txt", c.bulletin);
        open_list("");
        con.type(" ");
        EXPECT_EQ(dopick(ss), 0);
        EXPECT_TRUE(con.keys.empty());
        EXPECT_EQ(screen_line(23), c.message);
        EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
        expect_untouched();
        if (df.chan) std::fclose(df.chan);
        df.chan = nullptr;
    }
}

TEST_F(Pick, EscLeavesWithoutChanging) {
    open_list("");
    con.key(K_ENTER).ext(SC_DOWN).key(K_ENTER);
    const size_t picked = here();
    con.key(K_ESC);
    const size_t asked = here();
    con.type("n");
    const size_t kept = here();
    con.key(K_ESC).type("y");
    EXPECT_EQ(dopick(ss), 0);
    EXPECT_TRUE(con.keys.empty());
    EXPECT_EQ(snap_line(at(asked), 23), "Drop 2 picks? (y/n)");
    // Any key but y goes back to the list, the picks as they were.
    EXPECT_EQ(snap_line(at(kept), 23), "");
    EXPECT_EQ(snap_line(at(kept), 22), snap_line(at(picked), 22));
    EXPECT_EQ(snap_line(at(kept), 22).rfind("Picks: 2 of 100 slots", 0), 0u) << snap_line(at(kept), 22);
    expect_untouched();
    EXPECT_FALSE(file_exists("stnmfile~"));
}

// Enter on another set of an object already picked takes that set in the
// first one's place, and says so; no object is copied twice.
TEST_F(Pick, AnotherSetOfAPickedObjectTakesItsPlace) {
    write_file("bulletin.txt", read_file(fixture_path("pick-alpha5.tle")));
    open_list("30-39");
    // Rows 1 and 6 of the list are both STARLINK-31001, a day apart.
    con.key(K_ENTER);
    for (int i = 0; i < 5; i++) con.ext(SC_DOWN);
    con.key(K_ENTER);
    const size_t swapped = here();
    con.ext(SC_F10).type(" ");
    EXPECT_EQ(dopick(ss), 1);
    EXPECT_EQ(snap_line(at(swapped), 23), "Another set of this object was picked: this one takes its place");
    EXPECT_EQ(snap_line(at(swapped), 22).rfind("Picks: 1 of 10 slots: STARLINK-31001", 0), 0u)
        << snap_line(at(swapped), 22);
    EXPECT_EQ(con.bells, 0);
    EXPECT_EQ(sn_name(znsn[30]), "STARLINK-31001");
    EXPECT_EQ(picked_to(at(swapped), LIST_TOP), "");
    EXPECT_EQ(picked_to(at(swapped), LIST_TOP + 5), "30");
    EXPECT_TRUE(name_is(znsn[31], "FILE", 31));
}

// Without picks Esc leaves at once, and one pick is asked about in the singular.
TEST_F(Pick, EscAsksOnlyWhenPicksWouldBeLost) {
    open_list("");
    con.key(K_ESC);
    EXPECT_EQ(dopick(ss), 0);
    EXPECT_TRUE(con.keys.empty());
    std::fclose(df.chan);
    df.chan = nullptr;
    ScriptConsole one;
    one.type("\r\r1").key(K_ENTER).key(K_ESC);
    const size_t asked = one.keys.size();
    one.type("Y");
    EXPECT_EQ(dopick(ss), 0);
    EXPECT_TRUE(one.keys.empty());
    EXPECT_EQ(snap_line(one.snaps.at(asked), 23), "Drop 1 pick? (y/n)");
    expect_untouched();
}

// F1 shows the help; any key goes back to the list as it was.
TEST_F(Pick, F1ShowsTheHelp) {
    open_list("");
    con.type("flock").ext(SC_DOWN);
    const size_t before = here();
    con.ext(SC_F1);
    const size_t help = here();
    con.type("q");
    const size_t back = here();
    con.key(K_ESC);
    EXPECT_EQ(dopick(ss), 0);
    EXPECT_EQ(snap_line(at(help), 1).rfind("Help: pick list", 0), 0u) << snap_line(at(help), 1);
    EXPECT_NE(snap_line(at(help), 2).find("The bulletin's sets"), std::string::npos) << snap_line(at(help), 2);
    for (int r = 1; r <= SHORT_ROWS; r++) EXPECT_LE(snap_line(at(help), r).size(), 80u);
    EXPECT_EQ(at(help).cursor, CURSOR_HIDDEN);
    for (int r = 1; r <= SCR_ROWS; r++) EXPECT_EQ(snap_line(at(back), r), snap_line(at(before), r)) << r;
    EXPECT_EQ(con.bells, 0);
}

// The first slot that holds a set's object now is shown; a name's control
// bytes are drawn as '?', and ring nothing.
TEST_F(Pick, SlotColumnAndControlBytes) {
    std::vector<TleSet> sets(sample.begin(), sample.begin() + 5);
    sets[2].line[0] = std::string("EVIL\x1b[2J\x07") + "NAME";
    std::string text;
    for (const TleSet& s : sets) text += s.line[0] + "\n" + s.line[1] + "\n" + s.line[2] + "\n";
    write_file("bulletin.txt", text);
    // FLOCK 2K-33 in slot 33; BRITE-TORONTO's 40020 is the number of slot
    // 20 (FILE20), and slot 77 holds it too.
    std::snprintf(file_sn[33].sid, sizeof file_sn[33].sid, "%s", sample[4].sid.c_str());
    std::snprintf(file_sn[77].sid, sizeof file_sn[77].sid, "%s", sample[3].sid.c_str());
    write_names("stnmfile", file_sn);
    open_list("");
    const size_t list = here();
    con.key(K_ESC);
    EXPECT_EQ(dopick(ss), 0);
    const ScreenModel& m = at(list);
    EXPECT_EQ(name_on(m, LIST_TOP + 2), "EVIL?[2J?NAME");
    EXPECT_EQ(in_slot(m, LIST_TOP + 4), "33");
    EXPECT_EQ(in_slot(m, LIST_TOP + 3), "20");
    EXPECT_EQ(in_slot(m, LIST_TOP + 2), "");
    EXPECT_EQ(con.bells, 0);
}

// The bulletin changed between the list and F10: nothing is copied.
TEST_F(Pick, ABulletinChangedBeforeF10CopiesNothing) {
    open_list("");
    con.key(K_ENTER);
    con.before_read = [&](int key) {
        if (key == SC_F10) write_file("bulletin.txt", tle_text(sample, 1, 10));
    };
    con.ext(SC_F10);
    const size_t pause = here();
    con.type(" ");
    EXPECT_EQ(dopick(ss), 0);
    EXPECT_EQ(snap_line(at(pause), 23), "The bulletin changed since it was listed: nothing copied");
    expect_untouched();
}

// A name longer than a slot's stands whole in the list and among the picks;
// the slot receives its first 15 characters, zero bytes after them.
TEST_F(Pick, ListShowsWholeNamesTheSlotTakesItsCut) {
    const size_t k = 7;
    ASSERT_GT(sample[k].whole_name.size(), 15u);
    open_list("10-19");
    con.type("gsat0104");
    const size_t filtered = here();
    con.key(K_ENTER);
    const size_t picked = here();
    con.ext(SC_F10).type(" ");
    EXPECT_EQ(dopick(ss), 1);
    EXPECT_EQ(name_on(at(filtered), LIST_TOP), sample[k].whole_name);
    EXPECT_EQ(snap_line(at(picked), 22), "Picks: 1 of 10 slots: " + sample[k].whole_name);
    EXPECT_TRUE(slot_holds(znsn[10], znkep[10], sample[k]));
    char want[sizeof znsn[10].name] = {};
    std::memcpy(want, sample[k].name.data(), sample[k].name.size());
    EXPECT_EQ(std::memcmp(znsn[10].name, want, sizeof want), 0);
}

// A terminal taller than 25 rows: the list goes on below the model's rows,
// the picks, the note and the key line at its bottom; page keys move by the
// taller page. The rows a terminal of 24 or 25 rows shows are the list's.
TEST_F(Pick, TallTerminalListsOnEveryRow) {
    const struct {
        int rows;
        int page;  // the rows of the list
    } cases[] = {{26, 20}, {40, 34}, {SCR_ROWS + BELOW_MAX + 10, SCR_ROWS + BELOW_MAX - 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        ScriptConsole tall;
        tall.term_rows = c.rows;
        tall.type("\r").type("\r").key('1');
        tall.key(K_ENTER);
        const size_t first = tall.keys.size();
        tall.ext(SC_PGDN);
        const size_t paged = tall.keys.size();
        tall.ext(SC_END);
        const size_t end = tall.keys.size();
        tall.key(K_ESC).type("y");
        EXPECT_EQ(dopick(ss), 0);
        const int last = LIST_TOP + c.page - 1;  // the list's last row
        // A row of the screen at a read, from the model or below it.
        auto line_at = [&](size_t read, int r) {
            return r <= SCR_ROWS ? snap_line(tall.snaps.at(read), r)
                                 : tall.belows.at(read).at(static_cast<size_t>(r - SCR_ROWS - 1));
        };
        ASSERT_EQ(static_cast<int>(tall.belows.at(first).size()), last + 3 - SCR_ROWS);
        // Row by row, the model's and those below it, the sets in order.
        for (int r = LIST_TOP; r <= last; r++) {
            const std::string& name = sample[static_cast<size_t>(r - LIST_TOP)].whole_name;
            EXPECT_EQ(line_at(first, r).substr(2, name.size()), name) << r;
        }
        EXPECT_EQ(line_at(first, last + 1).rfind("Picks: 1 of 100 slots: ", 0), 0u);
        EXPECT_EQ(line_at(first, last + 2), "");
        EXPECT_EQ(line_at(first, last + 3).rfind("Type to filter", 0), 0u);
        EXPECT_EQ(highlighted(tall.snaps.at(first)), LIST_TOP);
        // PgDn takes a whole page along, as far as the list goes.
        const size_t top = std::min(static_cast<size_t>(c.page), sample.size() - static_cast<size_t>(c.page));
        EXPECT_EQ(name_on(tall.snaps.at(paged), LIST_TOP), sample[top].whole_name);
        EXPECT_EQ(line_at(end, last).substr(2, sample.back().whole_name.size()), sample.back().whole_name);
        // Leaving takes the rows below the model away.
        EXPECT_EQ(below_rows(), 0);
    }
}

// A terminal of 24 or 25 rows draws nothing below the model.
TEST_F(Pick, NormalTerminalDrawsNothingBelow) {
    for (int rows : {SHORT_ROWS, SCR_ROWS}) {
        SCOPED_TRACE(rows);
        ScriptConsole normal;
        normal.term_rows = rows;
        normal.type("\r").type("\r").key('1');
        normal.ext(SC_PGDN);
        const size_t paged = normal.keys.size();
        normal.key(K_ESC);
        EXPECT_EQ(dopick(ss), 0);
        for (const auto& below : normal.belows) EXPECT_TRUE(below.empty());
        EXPECT_EQ(name_on(normal.snaps.at(paged), LIST_TOP), sample[PICK_PAGE].whole_name);
        EXPECT_EQ(snap_line(normal.snaps.at(paged), 24).rfind("Type to filter", 0), 0u);
    }
}

// The pick list as it stands on the screen, picks and the slot column included.
TEST_F(Pick, ListScreen) {
    for (int i : {2, 5}) {
        std::snprintf(file_sn[60 + i].sid, sizeof file_sn[60 + i].sid, "%s",
                      sample[static_cast<size_t>(i)].sid.c_str());
    }
    write_names("stnmfile", file_sn);
    open_list("10-19");
    con.type("e").ext(SC_DOWN).ext(SC_DOWN).key(K_ENTER).ext(SC_DOWN).key(K_ENTER).ext(SC_UP);
    const size_t list = here();
    con.key(K_ESC).type("y");
    EXPECT_EQ(dopick(ss), 0);
    EXPECT_TRUE(screen_matches(at(list), "pick-list"));
}

}  // namespace
