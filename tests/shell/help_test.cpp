// The help screens: what they show, and that every screen of the shell
// shows its own with F1 (and '?' where '?' is no text) and is as it was
// after the key that leaves it.
#include "shell/help.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/commandtable.h"
#include "platform/attrmap.h"
#include "platform/attrs.h"
#include "platform/keys.h"
#include "platform/marks.h"
#include "shell/grid.h"
#include "shell/header.h"
#include "shell/menu.h"
#include "shell/pdone.h"
#include "store/ifile.h"
#include "support/harness.h"
#include "support/help_check.h"
#include "support/script_console.h"

namespace {

struct Named {
    const char* name;
    const helpscreen* help;
};

const Named ALL[] = {
    {"main menu", &help_main_menu},
    {"format menu", &help_format_menu},
    {"sort menu", &help_sort_menu},
    {"file menu", &help_file_menu},
    {"file type menu", &help_filetype_menu},
    {"UPDATE range", &help_update_range},
    {"RELOAD range", &help_reload_range},
    {"LIST range", &help_list_range},
    {"SORT range", &help_sort_range},
    {"CLEAR range", &help_clear_range},
    {"PICK range", &help_pick_range},
    {"pick list", &help_pick_list},
    {"file name", &help_file_name},
    {"pause", &help_pause},
    {"viewer", &help_viewer},
    {"chooser", &help_chooser},
};

class Help : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        setcursortype(CURSOR_HIDDEN);
    }
    TempDir dir;
};

// The screen a help shows, as it stands when it waits for its key.
ScreenModel help_shown(const helpscreen& h) {
    ScriptConsole con;
    con.type("x");
    showhelp(h);
    EXPECT_EQ(con.snaps.size(), 1u);
    return con.snaps.empty() ? screen() : con.snaps.back();
}

// "  KEY  WHAT", as a line of keys shows it.
std::string key_line(const helpkey& k) {
    char line[SCR_COLS + 1];
    std::snprintf(line, sizeof line, "  %-*s  %s", HELP_KEY_WIDTH, k.key, k.what);
    return line;
}

// Every line of every table is on the screen, whole, in its place: the title
// on row 1, what the screen is for below it, a blank row, then the screen's
// own keys and those it shares, all above the marks. Nothing is cut.
TEST_F(Help, EveryTableFitsTheScreen) {
    for (const Named& n : ALL) {
        SCOPED_TRACE(n.name);
        const helpscreen& h = *n.help;
        const ScreenModel m = help_shown(h);
        EXPECT_TRUE(shows_help(m, h));
        EXPECT_EQ(snap_text(m, 66, 1, 15), "Any key returns");
        int row = 2;
        for (const char* about : h.about) {
            if (!about) break;
            EXPECT_LE(std::strlen(about), static_cast<size_t>(SCR_COLS)) << about;
            EXPECT_EQ(snap_line(m, row++), about);
        }
        EXPECT_EQ(snap_line(m, row++), "");
        std::vector<helpkey> keys;
        for (const helpkey& k : h.keys) {
            if (k.key) keys.push_back(k);
        }
        for (const helpkey* k = h.common; k && k->key; k++) keys.push_back(*k);
        EXPECT_GT(keys.size(), 0u);
        for (const helpkey& k : keys) {
            EXPECT_LE(std::strlen(k.key), static_cast<size_t>(HELP_KEY_WIDTH)) << k.key;
            EXPECT_LE(std::strlen(k.what), static_cast<size_t>(HELP_WHAT_WIDTH)) << k.what;
            EXPECT_LE(row, 15) << k.key << " runs into the marks";
            EXPECT_EQ(snap_line(m, row++), key_line(k));
        }
        EXPECT_EQ(snap_line(m, 16), "");
        EXPECT_EQ(snap_text(m, 1, 17, 10), "Slot marks");
        EXPECT_EQ(snap_line(m, 25), "") << "a terminal of 24 rows shows the whole help";
    }
}

// The marks in the attribute each stands for on the grid, named as the
// terminal shows them; the files where they are, with control bytes as '?'.
TEST_F(Help, MarksAndFiles) {
    std::snprintf(sf.name, sizeof sf.name, "%s", "st\x1b[2Jn\a");
    std::snprintf(kf.name, sizeof kf.name, "%s", "/abs/kepfile");
    lf.name[0] = '\0';
    const ScreenModel m = help_shown(help_main_menu);
    const struct {
        int row;
        const char* shown;
        int attr;
        const char* means;
    } marks[] = {
        {17, updated_mark_text(), ATTR_BRIGHT, "updated"},
        {18, conflict_mark_text(), ATTR_CONFLICT, "conflicting: sets that disagree"},
        {19, "no mark", ATTR_NORMAL, "unchanged, older kept, or not found"},
    };
    for (const auto& k : marks) {
        SCOPED_TRACE(k.row);
        const int len = static_cast<int>(std::strlen(k.shown));
        EXPECT_EQ(snap_text(m, 14, k.row, len), k.shown);
        for (int c = 14; c < 14 + len; c++) EXPECT_EQ(m.cells[k.row - 1][c - 1].attr, k.attr) << c;
        EXPECT_EQ(m.cells[k.row - 1][35 - 1].attr, ATTR_NORMAL);
        EXPECT_EQ(snap_text(m, 35, k.row, static_cast<int>(std::strlen(k.means))), k.means);
    }
    EXPECT_EQ(snap_line(m, 20), "Files in " + dir.path());
    EXPECT_EQ(snap_line(m, 21), "  bulletin    bulletin.txt");
    EXPECT_EQ(snap_line(m, 22), "  name file   st?[2Jn?");
    EXPECT_EQ(snap_line(m, 23), "  Kep file    /abs/kepfile");
    EXPECT_EQ(snap_line(m, 24), "  list file   <No File>");
}

// On a terminal that shows the marks in longer words, the meanings move
// right of the widest and every word of the marks and meanings shows.
TEST_F(Help, LongMarkWordsAreNotCut) {
    TermLook plain = NO_TERMINAL_LOOK;
    plain.bold = false;
    plain.blink = false;
    marks_set_look(&plain);
    const ScreenModel m = help_shown(help_main_menu);
    const std::string conflict = conflict_mark_text();
    marks_set_look(nullptr);
    ASSERT_EQ(conflict, "underlined and reverse video");
    EXPECT_EQ(snap_text(m, 14, 18, static_cast<int>(conflict.size())), conflict);
    const std::string line = snap_line(m, 18);
    EXPECT_NE(line.find(conflict + "  conflicting: sets that disagree"), std::string::npos) << line;
    EXPECT_NE(snap_line(m, 17).find("updated: a bulletin entry changed it"), std::string::npos) << snap_line(m, 17);
}

// A working directory too long for its row keeps its start and its end.
TEST_F(Help, LongWorkingDirectoryIsCut) {
    std::string deep = dir.path();
    for (int i = 0; i < 4; i++) {
        deep += "/a-rather-long-directory-name-" + std::to_string(i);
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0) << deep;
    }
    ASSERT_EQ(chdir(deep.c_str()), 0);
    const ScreenModel m = help_shown(help_viewer);
    const std::string row = snap_line(m, 20);
    EXPECT_EQ(row.size(), static_cast<size_t>(SCR_COLS));
    EXPECT_EQ(row.rfind("Files in /", 0), 0u) << row;
    EXPECT_NE(row.find('~'), std::string::npos) << row;
    EXPECT_EQ(row.substr(row.size() - 20), deep.substr(deep.size() - 20)) << row;
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

// The screen under the help comes back whole: cells, cursor, attribute,
// cursor shape and the rows a short terminal shows (the chooser's 2 to 25);
// the help itself is on rows 1 to 24 with the cursor hidden.
TEST_F(Help, ScreenUnderneathComesBack) {
    ScriptConsole con;
    gotoxy(1, 25);
    textattr(ATTR_INVERSE);
    cputs("row 25");
    gotoxy(40, 12);
    textattr(ATTR_BRIGHT);
    setcursortype(CURSOR_NORMAL);
    screen_short_top(2);
    const ScreenModel before = screen();
    con.ext(SC_DOWN);
    showhelp(help_chooser);
    EXPECT_TRUE(con.keys.empty()) << "an extended key leaves help whole";
    ASSERT_EQ(con.snaps.size(), 2u);
    EXPECT_TRUE(shows_help(con.snaps[0], help_chooser));
    EXPECT_EQ(con.snaps[0].short_top, 1);
    EXPECT_EQ(con.snaps[0].cursor, CURSOR_HIDDEN);
    EXPECT_TRUE(same_screen(screen(), before));
    screen_short_top(1);
}

// Each menu shows its own help with F1 and with '?'; the key that leaves
// help is taken ('x' would ring), and the menu is as it was, highlight and
// all, so Enter takes the item highlighted before.
TEST_F(Help, EveryMenuShowsItsHelp) {
    const struct {
        const char* what;
        cmenu* menu;
        const helpscreen* help;
    } menus[] = {
        {"main", &mnmenu, &help_main_menu},          {"format", &dtmenu, &help_format_menu},
        {"sort", &stmenu, &help_sort_menu},          {"file action", &fmmenu, &help_file_menu},
        {"file type", &ftmenu, &help_filetype_menu},
    };
    for (const auto& c : menus) {
        for (bool f1 : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (f1 ? " F1" : " ?"));
            ScriptConsole con;
            lowvideo();
            pheader(1);
            con.ext(SC_DOWN);
            f1 ? con.ext(SC_F1) : con.key('?');
            con.type("x").key(K_ENTER);
            EXPECT_EQ(mselect(c.menu), 2);
            EXPECT_EQ(con.bells, 0);
            EXPECT_TRUE(con.keys.empty());
            // The reads: Down (two), F1 (two) or '?', the key that leaves help, Enter.
            const size_t at = f1 ? 4 : 3;
            ASSERT_EQ(con.snaps.size(), at + 2);
            EXPECT_FALSE(shows_help(con.snaps[at - 1], *c.help));
            EXPECT_TRUE(shows_help(con.snaps[at], *c.help)) << snap_line(con.snaps[at], 1);
            EXPECT_TRUE(same_screen(con.snaps[at + 1], con.snaps[at - 1]));
        }
    }
}

// A menu that has no help table yet keeps F1 and '?' as keys without a
// meaning: the bell, and the menu goes on.
TEST_F(Help, MenuWithoutHelpRings) {
    cmenu bare = {2, 3, {"", "ONE", "TWO", "", "", "", "", "", "", ""}, 0, "Select or 0 to exit", nullptr, false};
    ScriptConsole con;
    con.ext(SC_F1).key('?').ext(SC_DOWN).key(K_ENTER);
    EXPECT_EQ(mselect(&bare), 2);
    EXPECT_EQ(con.bells, 2);
}

// The main menu alone says on row 24 that F1 gives help.
TEST_F(Help, MainMenuTellsOfF1) {
    for (cmenu* m : {&mnmenu, &dtmenu, &stmenu, &fmmenu, &ftmenu}) {
        SCOPED_TRACE(m->prompt);
        ScriptConsole con;
        con.type("0");
        EXPECT_EQ(mselect(m), 0);
        ASSERT_EQ(con.snaps.size(), 1u);
        EXPECT_EQ(snap_line(con.snaps[0], HELP_HINT_ROW), m == &mnmenu ? "F1 Help" : "");
    }
}

// The closing pause: F1 and '?' show its help and the pause goes on waiting,
// over the grid as it was; the next other key ends it.
TEST_F(Help, PauseGoesOnAfterHelp) {
    ScriptConsole con;
    gotoxy(1, SUMMARY_ROW);
    cputs("979 sets read");
    con.ext(SC_F1).type("x").type("?").ext(SC_HOME).type("q");
    pdone();
    EXPECT_TRUE(con.keys.empty()) << "the pause ended before its last key";
    EXPECT_EQ(con.bells, 0);
    // The reads: F1 (two), the key leaving help, '?', Home leaving help (two), q.
    ASSERT_EQ(con.snaps.size(), 7u);
    EXPECT_EQ(snap_line(con.snaps[1], STATUS_ROW), "Done...   Any key to continue");
    EXPECT_TRUE(shows_help(con.snaps[2], help_pause));
    EXPECT_TRUE(same_screen(con.snaps[3], con.snaps[1]));
    EXPECT_TRUE(shows_help(con.snaps[4], help_pause));
    EXPECT_TRUE(same_screen(con.snaps[6], con.snaps[1]));
    EXPECT_EQ(snap_line(con.snaps[6], SUMMARY_ROW), "979 sets read");
}

}  // namespace
