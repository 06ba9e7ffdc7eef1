// The range field of every slot command.
#include <gtest/gtest.h>

#include "commands/commands.h"
#include "platform/keys.h"
#include "readers/scratch.h"
#include "shell/getrange.h"
#include "support/harness.h"
#include "support/script_console.h"

namespace {

// What the commands of these tests leave for the next, and the report of the last run.
session ss;
UpdReport last_report;

// Each command's range prompt edits 16 characters: a range with option
// letters and blanks between fits, a 17th character is dropped.
TEST(RangeField, SixteenCharactersInEveryCommand) {
    const struct {
        const char* what;
        void (*command)();
        const char* prompt;
    } cases[] = {
        {"UPDATE", [] { last_report = doupdate(ss); }, "Range to Update."},
        {"RELOAD", [] { last_report = doreload(ss); }, "Range to Reload."},
        {"LIST", [] { dolist(ss); }, "Range to List."},
        {"SORT", [] { dosort(ss); }, "Range to Sort."},
        {"CLEAR", [] { doclear(ss); }, "Range to Clear."},
    };
    EXPECT_EQ(RANGE_LEN, 17);
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_program_state();
        TempDir dir;
        ScriptConsole con;
        // Twelve characters after "0-99" fill the field; the "p" falls off.
        con.type(" 95-150 r  fp").key(K_ESC);
        c.command();
        EXPECT_TRUE(con.keys.empty());
        EXPECT_EQ(con.bells, 0);
        EXPECT_EQ(screen_line(6).rfind(c.prompt, 0), 0u) << screen_line(6);
        EXPECT_EQ(screen_line(7), "0-99 95-150 r  f");
        EXPECT_STREQ(buf, "0-99 95-150 r  f");
        EXPECT_EQ(screen().cx, 17) << "the cursor stays on the last cell";
        EXPECT_EQ(screen().cy, 7);
    }
}

}  // namespace
