// F1 on the screens of the commands: each command's range prompt shows that
// command's help, and the element viewer its own (also with '?'); each comes
// back as it was after the key that leaves it.
#include <gtest/gtest.h>

#include <string>

#include "commands/commands.h"
#include "commands/viewzn.h"
#include "platform/keys.h"
#include "readers/scratch.h"
#include "shell/help.h"
#include "store/slots.h"
#include "support/harness.h"
#include "support/help_check.h"
#include "support/script_console.h"

namespace {

session ss;

TEST(CommandHelp, EachRangePromptShowsItsCommandsHelp) {
    const struct {
        const char* what;
        void (*command)();
        const helpscreen* help;
    } cases[] = {
        {"UPDATE", [] { doupdate(ss); }, &help_update_range}, {"RELOAD", [] { doreload(ss); }, &help_reload_range},
        {"LIST", [] { dolist(ss); }, &help_list_range},       {"SORT", [] { dosort(ss); }, &help_sort_range},
        {"CLEAR", [] { doclear(ss); }, &help_clear_range},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_program_state();
        TempDir dir;
        ScriptConsole con;
        con.type("5").ext(SC_F1).type("x").key(K_ESC);
        c.command();
        EXPECT_TRUE(con.keys.empty());
        EXPECT_EQ(con.bells, 0);
        ASSERT_EQ(con.snaps.size(), 5u);
        EXPECT_TRUE(shows_help(con.snaps[3], *c.help)) << snap_line(con.snaps[3], 1);
        EXPECT_TRUE(same_screen(con.snaps[4], con.snaps[2]));
        EXPECT_EQ(snap_line(con.snaps[4], 7), "0-995");
    }
}

// The viewer, moved to slot 1, shows its help with F1 and with '?' and then
// slot 1 again, as it was.
TEST(CommandHelp, ViewerShowsItsHelp) {
    reset_program_state();
    sat_name sn[NSLOTS];
    kepfile kep[NSLOTS];
    clrzn(sn, kep, 0, 99);
    for (bool f1 : {true, false}) {
        SCOPED_TRACE(f1 ? "F1" : "?");
        ScriptConsole con;
        con.ext(SC_DOWN);
        f1 ? con.ext(SC_F1) : con.key('?');
        con.type("x").key(K_ESC);
        EXPECT_EQ(viewzn(sn, kep, 0, 99), 0);
        EXPECT_EQ(con.bells, 0);
        EXPECT_TRUE(con.keys.empty());
        const size_t at = f1 ? 4 : 3;  // the read of the key that leaves help
        ASSERT_EQ(con.snaps.size(), at + 2);
        EXPECT_EQ(snap_line(con.snaps[at - 1], 2), "Sat  : 1");
        EXPECT_TRUE(shows_help(con.snaps[at], help_viewer)) << snap_line(con.snaps[at], 1);
        EXPECT_TRUE(same_screen(con.snaps[at + 1], con.snaps[at - 1]));
    }
}

}  // namespace
