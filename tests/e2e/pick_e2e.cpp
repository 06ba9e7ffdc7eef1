// PICK driven through the real binary in tmux on a terminal of 80 x 24, from
// the main menu to the files written at exit, with the real sample bulletin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/bulletin_run.h"
#include "e2e/scenario.h"
#include "e2e/tmux.h"
#include "store/records.h"
#include "support/harness.h"
#include "support/slotdata.h"
#include "support/tle_sets.h"

namespace {

class PickE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(file_exists(sample_path())) << "no sample bulletin at " << sample_path();
        sample = tle_sets(sample_path());
        ASSERT_EQ(sample.size(), 150u);
        write_file(dir.file("bulletin.txt"), read_file(sample_path()));
    }
    // P at the main menu, `range` over the default, the bulletin accepted, NASA format: the list.
    void open_list(e2e::Tmux& t, const std::string& range) {
        ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, "p", "Range to pick into.", range));
        ASSERT_TRUE(t.wait_for("file name:")) << t.dump();
        t.key("Enter");
        ASSERT_TRUE(t.wait_for("Select File format or 0 to exit")) << t.dump();
        t.type("1");
        ASSERT_TRUE(t.wait_for_row(2, "150 of 150 shown")) << t.dump();
    }
    TempDir dir;
    std::vector<TleSet> sample;
};

// Sets found by name and by number, picked, copied at F10 and saved at exit:
// the files hold exactly them in slots 20-22, placeholders elsewhere.
TEST_F(PickE2E, PickedSetsReachTheFiles) {
    e2e::Tmux t(dir.path(), 80, 24);
    ASSERT_TRUE(t.started());
    ASSERT_NO_FATAL_FAILURE(open_list(t, "20-29"));
    EXPECT_EQ(t.row(1), "PICK into slots 20-29 from bulletin.txt: 150 sets");
    EXPECT_EQ(t.row(24).rfind("Type to filter", 0), 0u) << t.dump();

    t.type("noaa");
    ASSERT_TRUE(t.wait_for_row(2, "6 of 150 shown")) << t.dump();
    EXPECT_TRUE(t.cursor_visible());
    EXPECT_EQ(t.cursor_col(), 13);
    EXPECT_EQ(t.cursor_row(), 2);
    EXPECT_TRUE(t.attr_run(1, 4, 45, 112)) << t.dump();
    t.key("Enter");
    t.key("Down");
    t.key("Enter");
    ASSERT_TRUE(t.wait_for_row(22, "Picks: 2 of 10 slots: NOAA 16 [-], NOAA 19")) << t.dump();
    t.key("C-u");
    ASSERT_TRUE(t.wait_for_row(2, "150 of 150 shown")) << t.dump();
    t.type("07530");
    ASSERT_TRUE(t.wait_for_row(2, "1 of 150 shown")) << t.dump();
    t.key("Enter");
    ASSERT_TRUE(t.wait_for_row(4, "* OSCAR 7 (AO-7)")) << t.dump();

    t.key("F1");
    ASSERT_TRUE(t.wait_for_row(1, "Help: pick list")) << t.dump();
    t.type("x");
    ASSERT_TRUE(t.wait_for_row(4, "* OSCAR 7 (AO-7)")) << t.dump();

    t.key("F10");
    ASSERT_TRUE(t.wait_for_row(22, "Done...   Any key to continue")) << t.dump();
    EXPECT_EQ(t.row(24), "3 sets picked into slots 20-22");
    for (int i = 0; i < NSLOTS; i++) {
        EXPECT_EQ(t.attr_at(slot_col(i), slot_row(i)), i >= 20 && i <= 22 ? 15 : 7) << i << t.dump();
    }
    EXPECT_EQ(t.bells(), 0);
    ASSERT_NO_FATAL_FAILURE(e2e::finish(t));

    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    ASSERT_NO_FATAL_FAILURE(decode_zn_files(dir.file("stnmfile"), dir.file("kepfile"), sn, k));
    const int picked[] = {8, 25, 89};  // NOAA 16 [-], NOAA 19, OSCAR 7 (AO-7)
    for (int i = 0; i < NSLOTS; i++) {
        SCOPED_TRACE(i);
        if (i >= 20 && i <= 22) {
            EXPECT_TRUE(slot_holds(sn[i], k[i], sample[picked[i - 20]]));
            EXPECT_TRUE(nasa_rest_is_placeholder(k[i]));
        } else {
            EXPECT_TRUE(name_is_placeholder(sn[i], i));
            EXPECT_TRUE(kep_is_placeholder(k[i], i));
        }
    }
}

// Esc with a pick asks before it drops it, then leaves the list with
// nothing changed: the program then writes nothing.
TEST_F(PickE2E, EscChangesNothing) {
    e2e::Tmux t(dir.path(), 80, 24);
    ASSERT_TRUE(t.started());
    ASSERT_NO_FATAL_FAILURE(open_list(t, "0-99"));
    t.key("Enter");
    ASSERT_TRUE(t.wait_for_row(22, "Picks: 1 of 100 slots")) << t.dump();
    t.key("Escape");
    ASSERT_TRUE(t.wait_for_row(23, "Drop 1 pick? (y/n)")) << t.dump();
    t.type("y");
    ASSERT_TRUE(t.wait_for_row(22, e2e::MAIN_PROMPT)) << t.dump();
    EXPECT_EQ(t.bells(), 0);
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));
    EXPECT_FALSE(file_exists(dir.file("stnmfile")));
    EXPECT_FALSE(file_exists(dir.file("kepfile")));
}

}  // namespace
