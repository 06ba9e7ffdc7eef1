// Every slot command shows its status word and the grid drawn before its
// work on the terminal before that work starts, and the closing pause does
// not take a key typed while the work ran.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/bulletin_run.h"
#include "commands/commands.h"
#include "platform/attrs.h"
#include "readers/scratch.h"
#include "store/tables.h"
#include "support/harness.h"
#include "support/script_console.h"
#include "support/slotdata.h"

namespace {

// What the commands of these tests leave for the next, and the report of the last run.
session ss;
scratch& rs = ss.work;
UpdReport last_report;

sat_name file_sn[NSLOTS];
kepfile file_kep[NSLOTS];

// Nothing of the command's work has been done yet.
bool working_set_as_on_disk() {
    for (int i = 0; i < NSLOTS; i++) {
        if (sn_bytes(znsn[i]) != sn_bytes(file_sn[i]) || kep_bytes(znkep[i]) != kep_bytes(file_kep[i])) return false;
    }
    return true;
}
bool bulletin_not_read() {
    for (int i = 0; i < NSLOTS; i++) {
        if (!name_is_placeholder(rs.tznsn[i], i)) return false;
    }
    return true;
}
bool nothing_listed() { return !file_exists("kepdata.dmp"); }
bool scratch_untouched() { return rs.tznsn[0].name[0] == '\0'; }

struct WorkCase {
    const char* status;
    void (*command)();
    const char* keys;       // up to the work; a key for the pause follows
    bool grid;              // the grid stands with the status word
    bool (*before_work)();  // holds when the screen is presented
};

class WorkScreen : public BulletinTest {};

TEST_F(WorkScreen, StatusWordAndGridReachTheTerminalBeforeTheWork) {
    const WorkCase cases[] = {
        {"Updating...", [] { last_report = doupdate(ss); }, "\r\r1", true, working_set_as_on_disk},
        {"Reloading...", [] { last_report = doreload(ss); }, "\r\r1", true, bulletin_not_read},
        {"Clearing...", [] { doclear(ss); }, "\r", true, working_set_as_on_disk},
        {"Listing...", [] { dolist(ss); }, "\b\b\b\b0-9f\r", true, nothing_listed},
        {"Sorting....", [] { dosort(ss); }, "\r1", false, scratch_untouched},
    };
    for (const WorkCase& c : cases) {
        SCOPED_TRACE(c.status);
        reset_program_state();
        rs = scratch{};
        fill_distinct(file_sn, file_kep, "FILE");
        // Newer sets under the names and numbers of the files, so UPDATE has work to do.
        for (int i = 0; i < NSLOTS; i++) file_kep[i].etime = 1000.0;
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
        std::string text;
        for (int i = 0; i < 5; i++) {
            TleSet s = sample[i];
            s.line[0] = file_sn[i].name;
            for (int l : {1, 2}) s.line[l] = tle_checked(s.line[l].replace(2, 5, std::to_string(40000 + i)));
            text += s.line[0] + "\n" + s.line[1] + "\n" + s.line[2] + "\n";
        }
        write_file("bulletin.txt", text);
        unlink("kepdata.dmp");

        ScriptConsole con;
        con.type(c.keys).type(" ");
        int at = -1;
        bool before = false;
        con.on_present = [&](const ScreenModel& m) {
            if (at >= 0 || snap_text(m, 1, 22, static_cast<int>(std::strlen(c.status))) != c.status) return;
            at = static_cast<int>(con.presented.size()) - 1;
            before = c.before_work();
            con.busy_keys.push_back('x');  // typed while the work runs
        };
        c.command();
        ASSERT_GE(at, 0) << "the status word never reached the terminal";
        EXPECT_TRUE(before) << "the work had begun";
        const ScreenModel& m = con.presented[at];
        EXPECT_NE(m.cells[21][0].attr & ATTR_HIGH, 0);
        if (c.grid) {
            for (int i = 0; i < NSLOTS; i++) {
                EXPECT_EQ(snap_text(m, slot_col(i), slot_row(i), 6), sn_name(file_sn[i])) << i;
                EXPECT_EQ(m.cells[slot_row(i) - 1][slot_col(i) - 1].attr, ATTR_NORMAL) << i;
            }
        }
        // The pause threw the busy key away and waited for the scripted one.
        EXPECT_EQ(con.dropped, 1);
        EXPECT_TRUE(con.keys.empty());
        EXPECT_EQ(screen_line(22), "Done...   Any key to continue");
        EXPECT_GT(static_cast<int>(con.presented.size()), at + 1);
        if (df.chan) std::fclose(df.chan);
        df.chan = nullptr;
    }
}

}  // namespace
