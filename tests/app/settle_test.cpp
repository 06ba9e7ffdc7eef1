// The start of the built program after a save that a kill cut short: it
// finishes or undoes the save before it reads the pair, and says so on
// standard error.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/run_orbmend.h"
#include "save/steps.h"
#include "support/harness.h"
#include "support/killed_save.h"
#include "support/slotdata.h"

namespace {

TEST(Settle, EveryStartSettlesAKilledSaveBeforeItReadsThePair) {
    reset_program_state();
    TempDir dir;
    static sat_name sn[NSLOTS];
    static kepfile kep[NSLOTS];
    fill_distinct(sn, kep, "OLD");
    const std::string old_names = names_bytes(sn), old_keps = keps_bytes(kep);
    fill_distinct(sn, kep, "NEW");
    const std::string new_names = names_bytes(sn), new_keps = keps_bytes(kep);
    const struct {
        const char* what;
        int killed_after;
        bool linked;  // written in place
        const char* told;
        const char* slot0;
    } cases[] = {
        {"killed between the renames", STEP_RENAMED, false,
         "orbmend: Finished a save that was interrupted: stnmfile, kepfile\n", "NEW00"},
        {"killed in the middle of a write in place", STEP_IN_PLACE_BLOCK, true,
         "orbmend: Undid a save that was interrupted: stnmfile, kepfile\n", "OLD00"},
        {"killed before the commit record", STEP_LINKED, false, "", "OLD00"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& e : dir_entries(".")) unlink(e.c_str());
        write_file("stnmfile", old_names);
        write_file("kepfile", old_keps);
        if (c.linked) {
            ASSERT_EQ(link("stnmfile", "stnm-link"), 0);
            ASSERT_EQ(link("kepfile", "kep-link"), 0);
        }
        std::vector<std::string> files = dir_entries(".");
        ASSERT_TRUE(killed_save("stnmfile", "kepfile", new_names, new_keps, c.killed_after));
        ASSERT_NE(dir_entries("."), files) << "the killed save left nothing to settle";

        Ran r = run_orbmend({"--list=0"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.told);
        EXPECT_NE(r.out.find(c.slot0), std::string::npos) << r.out;
        // NAME~ of the killed save came with it, or not at all.
        for (const char* backup : {"stnmfile~", "kepfile~"}) {
            if (std::string(c.slot0) == "NEW00") files.push_back(backup);
        }
        std::sort(files.begin(), files.end());
        EXPECT_EQ(dir_entries("."), files) << "a hidden file or a record stayed";
        if (c.linked) {
            EXPECT_EQ(read_file("stnm-link"), read_file("stnmfile"));
            EXPECT_EQ(read_file("kep-link"), read_file("kepfile"));
        }
        // Settled once: the next start has nothing to say.
        EXPECT_EQ(run_orbmend({"--list=0"}).err, "");
    }
}

// A save that cannot be settled (here: the name file was renamed, then the
// Kep file's new version and the name file's old one were taken away, so it
// can be neither finished nor undone) stops every batch run before the pair
// is read, with status 1 and its reason; its record stays.
TEST(Settle, ASaveThatCannotBeSettledStopsTheBatchRun) {
    reset_program_state();
    TempDir dir;
    static sat_name sn[NSLOTS];
    static kepfile kep[NSLOTS];
    fill_distinct(sn, kep, "OLD");
    const std::string old_names = names_bytes(sn), old_keps = keps_bytes(kep);
    fill_distinct(sn, kep, "NEW");
    const std::string new_names = names_bytes(sn), new_keps = keps_bytes(kep);
    write_file("stnmfile", old_names);
    write_file("kepfile", old_keps);
    ASSERT_TRUE(killed_save("stnmfile", "kepfile", new_names, new_keps, STEP_RENAMED));
    int taken = 0;
    for (const std::string& e : dir_entries(".")) {
        if (e.rfind(".orbmend-", 0) != 0 || e == ".orbmend-commit") continue;
        std::string bytes = read_file(e);
        if (bytes == new_keps || bytes == old_names) taken += unlink(e.c_str()) == 0;
    }
    ASSERT_GE(taken, 2) << "the new Kep file and the old name file, under hidden names";
    for (int run = 0; run < 2; run++) {
        Ran r = run_orbmend({"--list=0"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "orbmend: Cannot finish the interrupted save of stnmfile, kepfile: No such file or directory\n");
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(file_exists(".orbmend-commit"));
    }
}

}  // namespace
