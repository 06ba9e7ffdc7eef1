// OMM bulletins on the screen: the format menu opens on its item for every
// form, whatever the file's name, and a download cut short or malformed
// leaves the grid as it was and says why on the message row.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "e2e/scenario.h"
#include "e2e/tmux.h"
#include "store/records.h"
#include "support/harness.h"
#include "support/omm_data.h"
#include "support/slotdata.h"

namespace {

// The third item, "OMM FORMAT (CSV, JSON, XML, KVN)", at column 24 of row 13.
constexpr int OMM_COL = 24, OMM_ROW = 13, OMM_LEN = 32;

// Main-menu entry `entry` with its default range, the bulletin the program
// was started on, up to the format menu.
void to_format_menu(e2e::Tmux& t, char entry) {
    ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, std::string(1, entry), "Range to "));
    ASSERT_TRUE(t.wait_for("file name:")) << t.dump();
    t.key("Enter");
    ASSERT_TRUE(t.wait_for("Select File format or 0 to exit")) << t.dump();
}

TEST(OmmE2E, TheFormatMenuOpensOnOmmForEveryForm) {
    const struct {
        const char* sample;
        const char* name;  // as saved
        const char* first;
    } cases[] = {
        {"celestrak-active-2026-07-19-slice.csv", "bulletin.txt", "ASTRA 5B"},
        {"celestrak-gps-ops-2026-08-30.json", "gps", "GPS BIIR-5  (PR"},
        {"celestrak-orbcomm-2026-08-28.xml", "orbcomm.tle", "ORBCOMM FM06"},
        {"celestrak-iss-2026-11-15.kvn", "iss.kvn", "ISS (ZARYA)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        TempDir run;
        write_file(run.file(c.name), omm_data(c.sample));
        e2e::Tmux t(run.path(), {c.name});
        ASSERT_TRUE(t.started());
        ASSERT_NO_FATAL_FAILURE(to_format_menu(t, '2'));
        EXPECT_TRUE(t.wait_attr(OMM_COL, OMM_ROW, OMM_LEN, 112)) << t.dump();
        EXPECT_TRUE(t.wait_attr(34, 11, 11, 7)) << t.dump();
        t.key("Enter");
        ASSERT_TRUE(t.wait_for("Done...   Any key to continue")) << t.dump();
        EXPECT_NE(t.row(slot_row(0)).find(c.first), std::string::npos) << t.dump();
        ASSERT_NO_FATAL_FAILURE(e2e::finish(t));
    }
}

TEST(OmmE2E, ACutOrMalformedDownloadChangesNothingOnTheScreen) {
    const std::string json = omm_data("celestrak-gps-ops-2026-08-30.json");
    const std::string five = five_gps();
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {five.substr(0, five.size() - 200), "bulletin.json ends inside a record (an incomplete download?)"},
        {five.substr(0, five.size() - 2) + ",}]", "bulletin.json is not well formed at line 1, column "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        TempDir run;
        // A month older, so that UPDATE from the whole of what follows would change every slot.
        write_file(run.file("bulletin.json"),
                   std::regex_replace(json, std::regex("\"EPOCH\":\"2026-08-"), "\"EPOCH\":\"2026-07-"));
        e2e::Tmux t(run.path(), {"bulletin.json"});
        ASSERT_TRUE(t.started());
        ASSERT_NO_FATAL_FAILURE(to_format_menu(t, '2'));
        t.key("Enter");
        ASSERT_TRUE(t.wait_for("Done...   Any key to continue")) << t.dump();
        const std::vector<std::string> before = t.screen();
        ASSERT_NO_FATAL_FAILURE(e2e::end_pause(t));
        // A day later the download is cut short: UPDATE of every slot.
        write_file(run.file("bulletin.json"), c.text);
        ASSERT_NO_FATAL_FAILURE(to_format_menu(t, '1'));
        t.key("Enter");
        ASSERT_TRUE(t.wait_for("Done...   Any key to continue")) << t.dump();
        EXPECT_EQ(t.row(23).substr(0, std::string(c.says).size()), c.says) << t.dump();
        const std::vector<std::string> after = t.screen();
        for (int i = 0; i < NSLOTS; i++) {
            EXPECT_EQ(after[slot_row(i) - 1], before[slot_row(i) - 1]) << t.dump();
            EXPECT_EQ(t.attr_at(slot_col(i), slot_row(i)), 7) << i << "\n" << t.dump();
        }
        ASSERT_NO_FATAL_FAILURE(e2e::finish(t));
    }
}

// PICK lists an OMM bulletin's records and finds one by its Alpha-5 form;
// F10 copies it, read again from where it begins.
TEST(OmmE2E, PickFindsARecordByItsAlpha5Form) {
    TempDir run;
    write_file(run.file("active.csv"), omm_data("celestrak-active-2026-07-19-slice.csv"));
    e2e::Tmux t(run.path(), {"active.csv"});
    ASSERT_TRUE(t.started());
    ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, "p", "Range to pick into.", "20-29"));
    ASSERT_TRUE(t.wait_for("file name:")) << t.dump();
    t.key("Enter");
    ASSERT_TRUE(t.wait_for("Select File format or 0 to exit")) << t.dump();
    t.key("Enter");
    ASSERT_TRUE(t.wait_for_row(2, "40 of 40 shown")) << t.dump();
    t.type("a0057");
    ASSERT_TRUE(t.wait_for_row(2, "1 of 40 shown")) << t.dump();
    t.key("Enter");
    ASSERT_TRUE(t.wait_for_row(4, "* SOYUZ-MS 29")) << t.dump();
    t.key("F10");
    ASSERT_TRUE(t.wait_for_row(22, "Done...   Any key to continue")) << t.dump();
    EXPECT_EQ(t.row(24), "1 set picked into slot 20") << t.dump();
    EXPECT_NE(t.row(slot_row(20)).find("SOYUZ-MS 29"), std::string::npos) << t.dump();
    ASSERT_NO_FATAL_FAILURE(e2e::finish(t));
}

}  // namespace
