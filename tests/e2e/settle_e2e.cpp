// The full-screen program started on a pair that a killed save left: the
// save is finished before anything reads the pair, and the first main menu
// says so, once, with no key to press.
#include <gtest/gtest.h>

#include <string>

#include "e2e/scenario.h"
#include "e2e/tmux.h"
#include "save/steps.h"
#include "support/harness.h"
#include "support/killed_save.h"
#include "support/slotdata.h"

namespace {

TEST(SettleE2E, TheScreenSaysASaveWasFinished) {
    TempDir dir;
    static sat_name sn[NSLOTS];
    static kepfile kep[NSLOTS];
    fill_distinct(sn, kep, "OLD");
    write_names(dir.file("stnmfile").c_str(), sn);
    write_keps(dir.file("kepfile").c_str(), kep);
    fill_distinct(sn, kep, "NEW");
    ASSERT_TRUE(killed_save("stnmfile", "kepfile", names_bytes(sn), keps_bytes(kep), STEP_RENAMED));
    // A bulletin is there, so no hint takes the message's row.
    write_file(dir.file("bulletin.txt"), "text\n");

    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.wait_for_row(23, "Finished a save that was interrupted: stnmfile, kepfile")) << t.dump();
    EXPECT_EQ(t.row(22), e2e::MAIN_PROMPT) << t.dump();
    EXPECT_EQ(read_file(dir.file("stnmfile")), names_bytes(sn)) << "the save was not finished";
    EXPECT_FALSE(file_exists(dir.file(".orbmend-commit")));
    // Into FILE and straight back: the next main menu has no message.
    t.type("5");
    ASSERT_TRUE(t.wait_for("CLOSE/UPDATE")) << t.dump();
    t.type("0");
    ASSERT_TRUE(t.wait_for("RELOAD")) << t.dump();
    ASSERT_TRUE(t.wait_for_row(22, e2e::MAIN_PROMPT)) << t.dump();
    EXPECT_EQ(t.row(23).find_first_not_of(' '), std::string::npos) << t.dump();
    e2e::quit(t);
}

}  // namespace
